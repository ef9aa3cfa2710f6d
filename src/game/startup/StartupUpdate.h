#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/i18n/Tr.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace game {

// The content update before the hall, when the deployment names a content server (asset_url):
// a panel over the start-up screen with "正在更新游戏资源..." and a bar with the share
// downloaded; at the end "正在进入游戏..." and then the game. When it stops (code 3) the tip
// "游戏更新超时! 请检测网络状态" shows and the game starts on the content it had. A game that is
// not entered within ENTER_TIMEOUT seconds of the update's end gives up waiting: the panel goes
// and the tip "进入游戏超时!" says so. Without a content server nothing of this runs and the
// hall is not held up.
class StartupUpdate final : public engine::Component {
public:
    static constexpr const char* TEMPLATE = "Prefabs/UpdateView";
    static constexpr const char* UPDATING = engine::TrId("正在更新游戏资源...");
    static constexpr const char* ENTERING = engine::TrId("正在进入游戏...");
    static constexpr const char* TIMED_OUT = engine::TrId("游戏更新超时! 请检测网络状态");
    static constexpr const char* ENTER_TIMED_OUT = engine::TrId("进入游戏超时!");
    // Seconds (unscaled) from the update's end to the game being entered before giving up.
    static constexpr float ENTER_TIMEOUT = 5.0f;
    // Seconds the whole update may take before it stops (the game then starts as it was).
    static constexpr float OUT_TIMER = 60.0f;
    // The frame-time group of the frames the panel alone is drawn in (--frame-stats).
    static constexpr const char* PANEL_FRAMES = "update panel";

    // Starts the update under `parent` when `assetUrl` is set and calls `done` once it has
    // ended (on a later frame); `entered` tells, from then on, whether the game has been
    // entered. False, and `done` never called, when there is nothing to do.
    static bool Start(engine::GameObject* parent, const std::string& assetUrl, std::function<void()> done,
                      std::function<bool()> entered);

    // "37%": the share as the bar's caption shows it.
    static std::string PercentText(float progress);

    // The panel while the update runs (tests); null once it has gone.
    engine::GameObject* Panel() const { return m_panel.Get(); }
    float Progress() const { return m_progress; }

    void Update() override;

private:
    void OnProgress(float progress);
    void OnEnded(int code);

    engine::Ref<engine::GameObject> m_panel;
    engine::Ref<engine::Text> m_status;
    engine::Ref<engine::Text> m_percent;
    engine::Ref<engine::Slider> m_bar;
    void Finish();
    bool Entered() const { return !m_entered || m_entered(); }

    std::function<void()> m_done;
    std::function<bool()> m_entered;
    float m_progress = 0.0f;
    // Set when the update has ended: the game is entered on the next frame, once the panel
    // has shown "正在进入游戏...".
    bool m_entering = false;
    // The game has been asked to start and the panel waits for it.
    bool m_waiting = false;
    double m_endedAt = 0.0;
    int m_frames = 0;
};

}  // namespace game
