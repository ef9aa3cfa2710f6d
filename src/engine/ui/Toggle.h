#pragma once

#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off control: a click flips it, its graphic (the checkmark) is shown only while it is
// on, and onValueChanged hears every change. In a ToggleGroup it turns the group's other
// toggles off when it comes on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    Graphic* graphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* graphic);
    ToggleGroup* group() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);

    UiEvent<bool>& onValueChanged() { return m_onValueChanged; }

    void OnPointerClick(PointerEventData& data) override;

    std::string TypeName() const override { return "Toggle"; }
    void Deserialize(const PropertyReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool m_isOn = true;
    Ref<Graphic> m_graphic;
    Ref<ToggleGroup> m_group;
    UiEvent<bool> m_onValueChanged;
};

}  // namespace engine
