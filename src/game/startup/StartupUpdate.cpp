/*
 * Runs the content download that comes before the hall and keeps its panel in step with it. Start
 * attaches the component, builds the panel and gives UpdateHelper a progress and an end callback.
 * OnEnded merely records the end; Update acts on it in a later call, running the start callback,
 * polling the entered callback and letting Finish remove panel and component. m_entering and
 * m_waiting mark these two stages in turn.
 */
#include "game/startup/StartupUpdate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/i18n/Tr.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/res/AssetBundleLoader.h"
#include "framework/res/SimpleResMgr.h"
#include "framework/res/UpdateHelper.h"
#include "framework/ui/overlays/TipsMediator.h"

namespace game {

bool StartupUpdate::Start(engine::GameObject* parent, const std::string& assetUrl, std::function<void()> done,
                          std::function<bool()> entered) {
    if (assetUrl.empty() || !parent) return false;
    // The stored address ends in exactly the slash it had or gets one added; the empty test above
    // is what makes back() valid here.
    Vudura::UpdateHelper::AssetUrl = assetUrl.back() == '/' ? assetUrl : assetUrl + "/";
    auto* self = parent->AddComponent<StartupUpdate>();
    self->m_done = std::move(done);
    self->m_entered = std::move(entered);
    engine::GameObject* panel = Vudura::SimpleResMgr::Ins().Instantiation(TEMPLATE, parent);
    if (panel) {
        self->m_panel = panel;
        // The panel comes last under its parent, so it covers the screens.
        panel->transform()->SetAsLastSibling();
        // Each of these children is optional: one that is not found leaves its reference empty,
        // and OnProgress and OnEnded pass over it.
        if (engine::GameObject* status = panel->FindChild("Status")) self->m_status = status->GetComponent<engine::Text>();
        if (engine::GameObject* percent = panel->FindChild("Percent"))
            self->m_percent = percent->GetComponent<engine::Text>();
        if (engine::GameObject* bar = panel->FindChild("Bar")) self->m_bar = bar->GetComponent<engine::Slider>();
    } else {
        engine::Log::Warning("content update: no " + std::string(TEMPLATE) + "; the update runs without its panel");
    }
    self->OnProgress(0.0f);
    engine::Log::Info("content update before the hall from " + Vudura::UpdateHelper::AssetUrl);
    // The callbacks hold a Ref instead of a plain pointer, so a call that arrives after the
    // component has gone does nothing.
    engine::Ref<StartupUpdate> ref(self);
    Vudura::UpdateHelper::Ins().CheckAsset(
        0,
        [ref](float progress) {
            if (StartupUpdate* s = ref.Get()) s->OnProgress(progress);
        },
        [ref](int code) {
            if (StartupUpdate* s = ref.Get()) s->OnEnded(code);
        },
        OUT_TIMER);
    return true;
}

std::string StartupUpdate::PercentText(float progress) {
    char text[16];
    // Rounds to the nearest whole percent after clamping: 0.374 gives "37%", 0.375 gives "38%",
    // and 1.2 gives "100%".
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(std::clamp(progress, 0.0f, 1.0f) * 100.0f)));
    return text;
}

void StartupUpdate::OnProgress(float progress) {
    m_progress = progress;
    if (engine::Text* status = m_status.Get()) status->SetText(engine::Tr(UPDATING));
    if (engine::Text* percent = m_percent.Get()) percent->SetText(PercentText(progress));
    if (engine::Slider* bar = m_bar.Get()) bar->SetValueWithoutNotify(progress);
}

void StartupUpdate::OnEnded(int code) {
    engine::Log::Info("content update before the hall ended with " + std::to_string(code));
    // Code 3 shows the tip and leaves the status text as it is. Whatever the code, m_entering is
    // set below, so a failed update still lets the game start.
    if (code == 3) {
        Vudura::TipsMediator::Show(engine::Tr(TIMED_OUT));
    } else {
        if (code == 1) {
            // OnProgress writes the UPDATING text again, so it has to run before the ENTERING text
            // is set below.
            OnProgress(1.0f);
            // New bundles are read from now on by a game running from its bundles.
            if (Vudura::AppBaseDataVO::Ins().ResLoadType == Vudura::ResLoadType::AssetBundle)
                Vudura::AssetBundleLoader::Ins().ReopenBundles();
        }
        if (engine::Text* status = m_status.Get()) status->SetText(engine::Tr(ENTERING));
    }
    m_entering = true;
    m_endedAt = engine::Time::unscaledTime();
}

void StartupUpdate::Update() {
    ++m_frames;
    // The timeout counts from OnEnded, not from the start callback. Without an entered callback
    // Entered() is true, and this stage is never reached.
    if (m_waiting) {
        if (Entered()) {
            Finish();
        } else if (engine::Time::unscaledTime() - m_endedAt >= ENTER_TIMEOUT) {
            engine::Log::Warning("content update before the hall: the game was not entered within " +
                                 std::to_string(static_cast<int>(ENTER_TIMEOUT)) + " s; giving up");
            Finish();
            Vudura::TipsMediator::Show(engine::Tr(ENTER_TIMED_OUT));
        }
        return;
    }
    if (!m_entering) {
        // The panel's own frames, apart from the start-up frame that built it.
        if (m_frames > 1 && m_panel.Get())
            if (engine::Engine* engine = engine::Engine::Current()) engine->MarkFrame(PANEL_FRAMES);
        return;
    }
    m_entering = false;
    m_waiting = true;
    // The callback is moved out and the stage switched before the call, so it cannot run a second
    // time from a later Update.
    std::function<void()> done = std::move(m_done);
    m_done = nullptr;
    if (done) done();
    // The hall usually shows within that call; the panel says "正在进入游戏..." until it does.
    if (Entered()) Finish();
}

void StartupUpdate::Finish() {
    m_waiting = false;
    if (engine::GameObject* panel = m_panel.Get()) engine::Destroy(panel);
    m_panel = nullptr;
    engine::Destroy(this);
}

}  // namespace game
