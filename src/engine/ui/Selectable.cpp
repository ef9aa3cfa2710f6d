/*
 * Reduces pointer, focus and interactability flags to one visual state and fades a graphic to the
 * matching tint. The event handlers only record flags and then call RefreshState, which derives
 * the state and passes it to DoStateTransition when it differs from the one last shown. Update
 * runs the same check, so a change that arrives without an event is still picked up. Clearing
 * m_stateShown marks the shown look as stale, which makes the next refresh apply it even if the
 * state is the same.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Log.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    if (interactable == m_interactable) return;
    m_interactable = interactable;
    // Gives up the focus if this object holds it. The flag is already off here, so a state
    // evaluated during the deselection reads Disabled and not Normal.
    if (!interactable && m_hasSelection)
        if (EventSystem* events = EventSystem::current(); events && events->currentSelectedGameObject() == gameObject())
            events->SetSelectedGameObject(nullptr);
    if (isActiveAndEnabled()) RefreshState();
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::GroupsAllowInteraction(gameObject()); }

void Selectable::SetTransition(SelectableTransition transition) {
    m_transition = transition;
    // The state itself has not changed, so without this reset RefreshState would return early and
    // the new transition would not be applied. While inactive nothing is drawn from here; OnEnable
    // refreshes later.
    m_stateShown = false;
    if (isActiveAndEnabled()) RefreshState(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    m_colors = colors;
    m_stateShown = false;
    if (isActiveAndEnabled()) RefreshState(true);
}

// Looked up on each call when no explicit target is set, so a Graphic added later is found.
Graphic* Selectable::targetGraphic() const {
    if (m_targetGraphic.IsSet()) return m_targetGraphic.Get();
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    m_targetGraphic = graphic;
    m_stateShown = false;
    if (isActiveAndEnabled()) RefreshState(true);
}

// The order of the tests is the priority. A focused control under the pointer is Selected, not
// Highlighted; a press dragged off the control falls back to Selected or Normal, and returns to
// Pressed if the pointer comes back while still held.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown && m_pointerInside) return SelectionState::Pressed;
    if (m_hasSelection) return SelectionState::Selected;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    RefreshState();
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != 0) return;
    if (IsInteractable()) Select();
    // Recorded even when not interactable; Disabled outranks it in currentSelectionState.
    m_pointerDown = true;
    RefreshState();
}

// Does not ask for interactability, so a control disabled in mid-press still drops its pressed
// flag.
void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != 0) return;
    m_pointerDown = false;
    RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
    m_hasSelection = true;
    RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
    m_hasSelection = false;
    RefreshState();
}

void Selectable::OnEnable() { RefreshState(true); }

// Resets the flags directly, so that re-enabling starts from Normal or Disabled and not from an
// old hover or press.
void Selectable::OnDisable() {
    m_pointerInside = false;
    m_pointerDown = false;
    m_hasSelection = false;
    m_stateShown = false;
    // A hidden control comes back untinted, not frozen in the state it was hidden in.
    if (m_transition == SelectableTransition::ColorTint)
        if (Graphic* graphic = targetGraphic()) graphic->CrossFadeColor(glm::vec4(1.0f), 0.0f);
}

void Selectable::Update() { RefreshState(); }

// The shown state is stored before the transition runs, so a nested refresh with the same state
// returns at once.
void Selectable::RefreshState(bool instant) {
    const SelectionState state = currentSelectionState();
    if (m_stateShown && state == m_shownState) return;
    m_shownState = state;
    m_stateShown = true;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (m_transition != SelectableTransition::ColorTint) return;
    Graphic* graphic = targetGraphic();
    if (!graphic) return;
    glm::vec4 tint = m_colors.normalColor;
    switch (state) {
    case SelectionState::Normal: tint = m_colors.normalColor; break;
    case SelectionState::Highlighted: tint = m_colors.highlightedColor; break;
    case SelectionState::Pressed: tint = m_colors.pressedColor; break;
    case SelectionState::Selected: tint = m_colors.selectedColor; break;
    case SelectionState::Disabled: tint = m_colors.disabledColor; break;
    }
    // The multiplier scales alpha along with the colour channels: 0.5 turns an opaque white into
    // half-transparent grey.
    graphic->CrossFadeColor(tint * m_colors.colorMultiplier, instant ? 0.0f : m_colors.fadeDuration);
}

void Selectable::Deserialize(const PropertyReader& reader) {
    m_interactable = reader.GetBool("interactable", m_interactable);
    if (reader.Has("transition")) {
        const std::string name = reader.GetString("transition");
        if (name == "None")
            m_transition = SelectableTransition::None;
        else if (name == "ColorTint")
            m_transition = SelectableTransition::ColorTint;
        else
            Log::Warning(reader.Context() + ": unknown transition \"" + name + "\"");
    }
    m_colors.normalColor = reader.GetColor("normalColor", m_colors.normalColor);
    m_colors.highlightedColor = reader.GetColor("highlightedColor", m_colors.highlightedColor);
    m_colors.pressedColor = reader.GetColor("pressedColor", m_colors.pressedColor);
    m_colors.selectedColor = reader.GetColor("selectedColor", m_colors.selectedColor);
    m_colors.disabledColor = reader.GetColor("disabledColor", m_colors.disabledColor);
    m_colors.colorMultiplier = reader.GetFloat("colorMultiplier", m_colors.colorMultiplier);
    m_colors.fadeDuration = reader.GetFloat("fadeDuration", m_colors.fadeDuration);
    if (reader.Has("targetGraphic")) {
        // The reference may name the Graphic itself or the GameObject carrying it. A null target
        // passes through both casts as null.
        Object* target = reader.GetReference("targetGraphic");
        Graphic* graphic = dynamic_cast<Graphic*>(target);
        if (!graphic)
            if (auto* go = dynamic_cast<GameObject*>(target)) graphic = go->GetComponent<Graphic>();
        m_targetGraphic = graphic;
    }
    m_stateShown = false;
}

}  // namespace engine
