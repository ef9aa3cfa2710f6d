#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "framework/messaging/Object.h"

namespace engine {
class Text;
}

namespace game {

// A stand-alone "mm:ss" text counting down the current level's allTime (its shape record).
// "CHANGE_TIME" reloads the time. When the time runs out it sends "SHOW_GAME_OVER_VIEW"
// through the facade, and again every frame after that: a negative time is never drawn, so the
// second counter is no longer reset.
class CountDown final : public engine::Component {
public:
    static constexpr const char* GAME_OVER_NOTIFICATION = "SHOW_GAME_OVER_VIEW";

    engine::Text* timeText() const { return m_timeText.Get(); }
    int m_iAllTime = 0;
    float m_fTimeer = 0.0f;

    // "mm:ss" with leading zeros below 10; minutes may run past two digits (6000 s: "100:00").
    static std::string Format(int seconds);

    std::string TypeName() const override { return "CountDown"; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnChangeTime(const Vudura::ObjectArray& args);
    void ReloadTime();
    void Draw();

    engine::Ref<engine::Text> m_timeText;
    bool m_registered = false;
};

}  // namespace game
