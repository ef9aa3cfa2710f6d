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
// "游戏更新超时! 请检测网络状态" shows and the game starts on the content it had. Without a
// content server nothing of this runs and the hall is not held up.
class StartupUpdate final : public engine::Component {
public:
    static constexpr const char* TEMPLATE = "Prefabs/UpdateView";
    static constexpr const char* UPDATING = engine::TrId("正在更新游戏资源...");
    static constexpr const char* ENTERING = engine::TrId("正在进入游戏...");
    static constexpr const char* TIMED_OUT = engine::TrId("游戏更新超时! 请检测网络状态");
    // Seconds the whole update may take before it stops (the game then starts as it was).
    static constexpr float OUT_TIMER = 60.0f;

    // Starts the update under `parent` when `assetUrl` is set and calls `done` once it has
    // ended (on a later frame); false, and `done` never called, when there is nothing to do.
    static bool Start(engine::GameObject* parent, const std::string& assetUrl, std::function<void()> done);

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
    std::function<void()> m_done;
    float m_progress = 0.0f;
    // Set when the update has ended: the game is entered on the next frame, once the panel
    // has shown "正在进入游戏...".
    bool m_entering = false;
};

}  // namespace game
