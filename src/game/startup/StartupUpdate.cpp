#include "game/startup/StartupUpdate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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

bool StartupUpdate::Start(engine::GameObject* parent, const std::string& assetUrl, std::function<void()> done) {
    if (assetUrl.empty() || !parent) return false;
    Vudura::UpdateHelper::AssetUrl = assetUrl.back() == '/' ? assetUrl : assetUrl + "/";
    auto* self = parent->AddComponent<StartupUpdate>();
    self->m_done = std::move(done);
    engine::GameObject* panel = Vudura::SimpleResMgr::Ins().Instantiation(TEMPLATE, parent);
    if (panel) {
        self->m_panel = panel;
        // The panel comes last under its parent, so it covers the screens.
        panel->transform()->SetAsLastSibling();
        if (engine::GameObject* status = panel->FindChild("Status")) self->m_status = status->GetComponent<engine::Text>();
        if (engine::GameObject* percent = panel->FindChild("Percent"))
            self->m_percent = percent->GetComponent<engine::Text>();
        if (engine::GameObject* bar = panel->FindChild("Bar")) self->m_bar = bar->GetComponent<engine::Slider>();
    } else {
        engine::Log::Warning("content update: no " + std::string(TEMPLATE) + "; the update runs without its panel");
    }
    self->OnProgress(0.0f);
    engine::Log::Info("content update before the hall from " + Vudura::UpdateHelper::AssetUrl);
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
    if (code == 3) {
        Vudura::TipsMediator::Show(engine::Tr(TIMED_OUT));
    } else {
        if (code == 1) {
            OnProgress(1.0f);
            // New bundles are read from now on by a game running from its bundles.
            if (Vudura::AppBaseDataVO::Ins().ResLoadType == Vudura::ResLoadType::AssetBundle)
                Vudura::AssetBundleLoader::Ins().ReopenBundles();
        }
        if (engine::Text* status = m_status.Get()) status->SetText(engine::Tr(ENTERING));
    }
    m_entering = true;
}

void StartupUpdate::Update() {
    if (!m_entering) return;
    m_entering = false;
    if (engine::GameObject* panel = m_panel.Get()) engine::Destroy(panel);
    m_panel = nullptr;
    std::function<void()> done = std::move(m_done);
    m_done = nullptr;
    engine::Destroy(this);
    if (done) done();
}

}  // namespace game
