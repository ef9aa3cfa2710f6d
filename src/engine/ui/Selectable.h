#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

enum class SelectableTransition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// Base of the controls the player works (Button, and the widgets: Slider, Toggle, InputField,
// Dropdown). Tracks hover, press and focus and tints its target graphic by state. It is
// interactable when its own flag is on and every CanvasGroup above allows interaction; a
// disabled control shows the disabled tint and its subclasses ignore the pointer.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // The own flag and every CanvasGroup above.
    bool IsInteractable() const;

    SelectableTransition transition() const { return m_transition; }
    void SetTransition(SelectableTransition transition);
    const ColorBlock& colors() const { return m_colors; }
    void SetColors(const ColorBlock& colors);
    // Defaults to the Graphic on the same object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return m_pointerInside; }
    bool isPointerDown() const { return m_pointerDown; }
    bool hasSelection() const { return m_hasSelection; }
    // Takes the focus through the event system.
    void Select();

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

    std::string TypeName() const override { return "Selectable"; }
    void Deserialize(const PropertyReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Picks up changes nobody announces (a CanvasGroup above turning interaction off).
    void Update() override;
    // Applies a state's look; subclasses may add to it.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Re-evaluates the state and transitions when it changed.
    void RefreshState(bool instant = false);

private:
    bool m_interactable = true;
    SelectableTransition m_transition = SelectableTransition::ColorTint;
    ColorBlock m_colors;
    Ref<Graphic> m_targetGraphic;
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_hasSelection = false;
    SelectionState m_shownState = SelectionState::Normal;
    bool m_stateShown = false;
};

}  // namespace engine
