/*
 * Keeps a list of registered toggles and switches them off through their own setters, so their
 * graphics and listeners follow. Toggle::Set calls NotifyToggleOn, which calls back into Set for
 * the others; that ends there, because a toggle going off does not notify the group.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/res/PropertyReader.h"
#include "engine/ui/Toggle.h"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : m_toggles)
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allow = m_allowSwitchOff;
    // Raised for the loop, as Toggle::Set would otherwise turn the last toggle back on; the old
    // value returns afterwards.
    m_allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(m_toggles)) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    m_allowSwitchOff = allow;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (std::find(m_toggles.begin(), m_toggles.end(), toggle) == m_toggles.end()) m_toggles.push_back(toggle);
}

// Does nothing for a toggle that is not listed, so leaving on disable and again on destruction is
// fine.
void ToggleGroup::UnregisterToggle(Toggle* toggle) { std::erase(m_toggles, toggle); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Turning the others off may run listeners that change the group; work on a copy.
    for (Toggle* t : std::vector<Toggle*>(m_toggles)) {
        // The state is read at each step, since an earlier listener may have switched this toggle
        // off already.
        if (t == toggle || !t->isOn()) continue;
        const bool allow = m_allowSwitchOff;
        m_allowSwitchOff = true;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
        m_allowSwitchOff = allow;
    }
}

void ToggleGroup::Deserialize(const PropertyReader& reader) {
    m_allowSwitchOff = reader.GetBool("allowSwitchOff", m_allowSwitchOff);
}

}  // namespace engine
