#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Vudura {

// Reports the application's focus changes: losing it sends the analytics event
// "PutAppToBackstage"; both ways the event "START_TIME_APPSFLYER" carries the new state
// (true = focused), so the in-game screen pauses and resumes its online-minute timer.
class ApplicationFocus : public engine::Component {
public:
    static constexpr const char* BACKSTAGE_EVENT = "PutAppToBackstage";

    std::string TypeName() const override { return "ApplicationFocus"; }

    void OnApplicationFocus(bool focus);

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    int m_listener = 0;
};

}  // namespace Vudura
