/*
 * Keeps an on/off state and passes changes to the graphic, the group and the listeners. Clicks and
 * both setters meet in Set, which applies the group's rule, stores the state, has the group switch
 * the others off, and then updates the graphic and calls listeners. Membership follows activity:
 * OnEnable registers with the group and OnDisable leaves it.
 */
#include "engine/ui/Toggle.h"

#include "engine/res/PropertyReader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiReference.h"

namespace engine {

Toggle::~Toggle() {
    // The group holds plain pointers, so a destroyed toggle must take itself off the list.
    if (ToggleGroup* group = m_group.Get()) group->UnregisterToggle(this);
}

void Toggle::SetGraphic(Graphic* graphic) {
    m_graphic = graphic;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.Get()) old->UnregisterToggle(this);
    m_group = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (m_isOn) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* group = m_group.Get();
    const bool grouped = group && group->isActiveAndEnabled() && isActiveAndEnabled();
    // The last toggle on in a group that needs one stays on.
    if (grouped && !on && m_isOn && !group->allowSwitchOff()) {
        // If this is the sole toggle on, otherOn stays false, the request turns back into on, and
        // Set ends without an event.
        bool otherOn = false;
        for (Toggle* t : group->ActiveToggles()) otherOn = otherOn || t != this;
        if (!otherOn) on = true;
    }
    const bool changed = on != m_isOn;
    // Stored before the group is told, so listeners of the toggles going off already see this one
    // on.
    m_isOn = on;
    if (grouped && on) group->NotifyToggleOn(this, notify);
    if (!changed) return;
    ShowGraphic();
    if (notify) m_onValueChanged.Invoke(m_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = m_graphic.Get()) g->SetEnabled(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = m_group.Get()) {
        group->RegisterToggle(this);
        if (m_isOn) group->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = m_group.Get()) group->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Deserialize(const PropertyReader& reader) {
    Selectable::Deserialize(reader);
    // Fields are written directly, without events; OnEnable does the registering and shows the
    // graphic.
    m_isOn = reader.GetBool("isOn", m_isOn);
    if (reader.Has("graphic")) m_graphic = ReadReference<Graphic>(reader, "graphic");
    if (reader.Has("group")) m_group = ReadReference<ToggleGroup>(reader, "group");
}

}  // namespace engine
