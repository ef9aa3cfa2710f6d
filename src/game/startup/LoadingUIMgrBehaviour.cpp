#include "game/startup/LoadingUIMgrBehaviour.h"

#include <memory>

#include "engine/core/Engine.h"
#include "framework/audio/MusicMgr.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/res/DepthResMgr.h"
#include "framework/res/ResTagConstants.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIViewIDConstants.h"
#include "game/core/AduioPathConstant.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameKeysBehaviour.h"
#include "game/screens/HallViews.h"
#include "game/screens/InGameViews.h"
#include "game/screens/VictoryViews.h"
#include "game/startup/LoadingModule.h"
#include "game/startup/StartupSettings.h"
#include "game/startup/StartupUpdate.h"

namespace game {

void LoadingUIMgrBehaviour::OnInit() {
    m_LoadingRoot = CreateLayoutObject(LAYOUT_NAME);
    Vudura::AppBaseDataVO::Ins().CurrentEnvContext = Vudura::EnvContext::LOADING;
    Vudura::SimpleRoutineMgr::Ins().SetBehaviour(this);
    // Before any screen asks for a level's row.
    DataManager::Ins().LoadAll();
    // The desktop keys work these screens.
    if (!gameObject()->GetComponent<GameKeysBehaviour>()) gameObject()->AddComponent<GameKeysBehaviour>();
}

void LoadingUIMgrBehaviour::OnStart() {
    // At the start call rather than during start-up, so the audio manager is there whichever
    // initialiser of the scene ran first. The hall plays the same music when it starts; a clip
    // already playing keeps playing.
    Vudura::MusicMgr::Ins().PlayBgm(AduioPathConstant::ADUIO_BGM_PATH, 1.0f);
}

void LoadingUIMgrBehaviour::InitUIViews() {
    // The eight game screens (hall 1017 and level list 1061, in-game 1055, debug 1059, settings
    // 1060, victory 1062 and reward 1064, failure 1063) under mLoadingRoot, hidden until shown.
    // The screens other than the hall register their mediators with their views.
    RegisterHallUIViews(*this, mLoadingRoot());
    RegisterTestGameMainViews(*this, mLoadingRoot());
    RegisterGMViews(*this, mLoadingRoot());
    RegisterSettingViews(*this, mLoadingRoot());
    RegisterVictoryViews(*this, mLoadingRoot());
    RegisterGameFailedViews(*this, mLoadingRoot());
    RegisterHelpViews(*this, mLoadingRoot());
}

void LoadingUIMgrBehaviour::RegMediators() { RegisterHallMediators(*this); }

void LoadingUIMgrBehaviour::InitFinish() {
    // With a content server set, the hall waits for the content update under its progress
    // panel; otherwise it shows before start-up returns.
    engine::Ref<LoadingUIMgrBehaviour> self(this);
    auto showHall = [self] {
        if (LoadingUIMgrBehaviour* manager = self.Get())
            if (Vudura::UIModuleMgr* modules = manager->UIModuleMgrObj()) modules->PushModule(std::make_unique<LoadingModule>());
    };
    auto hallShown = [self] {
        LoadingUIMgrBehaviour* manager = self.Get();
        Vudura::UIMgr* screens = manager ? manager->UIMgrObj() : nullptr;
        return screens && screens->IsShow(Vudura::UIViewIDConstants::GAME_HALL_VIEW);
    };
    // After the login scene brought the content up to date, the hall comes straight up.
    Vudura::AppBaseDataVO& data = Vudura::AppBaseDataVO::Ins();
    if (data.AssetsUpdatedThisRun ||
        !StartupUpdate::Start(mLoadingRoot(), StartupSettings::Load().asset_url, showHall, hallShown)) {
        showHall();
        return;
    }
    data.AssetsUpdatedThisRun = true;
}

void LoadingUIMgrBehaviour::OnCleanup() {
    UIMgrBehaviour::OnCleanup();
    Vudura::DepthResMgr::Ins().Release(Vudura::ResTagConstants::LOADING);
    Vudura::SimpleRoutineMgr::Ins().StopAllRoutines();
    if (engine::GameObject* root = m_LoadingRoot.Get()) engine::Destroy(root);
    m_LoadingRoot = nullptr;
}

}  // namespace game
