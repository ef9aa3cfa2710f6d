#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Toggle;

// Makes its toggles act as radio buttons: turning one on turns the others off. Without
// allowSwitchOff one toggle always stays on (clicking the one that is on does nothing).
class ToggleGroup final : public Component {
public:
    bool allowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { m_allowSwitchOff = allow; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

    // Toggle bookkeeping.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

    std::string TypeName() const override { return "ToggleGroup"; }
    void Deserialize(const PropertyReader& reader) override;

protected:
    bool WantsUpdate() const override { return false; }

private:
    std::vector<Toggle*> m_toggles;
    bool m_allowSwitchOff = false;
};

}  // namespace engine
