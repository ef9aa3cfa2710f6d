/*
 * Starts the whole start-up scene and checks what it leaves behind: canvases, manager objects,
 * registered screens, music, and the settings copied into AppBaseDataVO. Each test writes its
 * settings files first and then calls Start, so the values it looks for must already be on disk
 * when the scene loads. The results are read from the singletons and from objects found by path.
 * The last test adds a settings file in the data folder and searches the captured log for leaked
 * values.
 */
#include <gtest/gtest.h>

#include "game/progress/DataManager.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "framework/audio/AudioSourceMgrBehaviour.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/GameNetMgr.h"
#include "framework/net/HeartbeatMgr.h"
#include "framework/net/NetConnectProxy.h"
#include "framework/net/TcpConnection.h"
#include "framework/scene/ApplicationFocus.h"
#include "framework/scene/DoubleExitGameBehaviour.h"
#include "framework/scene/GlobalInitMgrBehaviour.h"
#include "framework/scene/GlobalUIMgrBehaviour.h"
#include "framework/scene/SceneMgrBehaviour.h"
#include "framework/ui/UIViewIDConstants.h"
#include "framework/ui/overlays/MaskMediator.h"
#include "framework/ui/overlays/TipsMediator.h"
#include "framework/ui/overlays/TipsPanelMediator.h"
#include "game/startup/LoadingInitMgrBehaviour.h"
#include "game/startup/LoadingUIMgrBehaviour.h"
#include "startup_fixture.h"

namespace {

using engine::GameObject;
using Vudura::AppBaseDataVO;
using Vudura::UIViewIDConstants;

// Each key has a value of its own, so a value copied into the wrong field of AppBaseDataVO shows
// up as a mismatch. The debug realm differs from the regular pair for the same reason: SRealmName1
// must come out as realm-a.example, not realm-debug.
const char* const kInstallSettings = R"({
  "SKey": "install-skey", "SSvrKey": "install-svr", "SecretKey": "install-secret",
  "SPublicKey": "install-public", "SPassWords": "install-pass",
  "RegularRealmName1": "realm-a.example", "RegularRealmName2": "realm-b.example", "DebugRealmName1": "realm-debug",
  "link_max_frame_bytes": 65536
})";

TEST_F(StartupTest, SceneBuildsTheLayersManagersAndRecord) {
    WriteInstallSettings(kInstallSettings);
    auto probe = std::make_shared<NotificationProbe>(std::vector<std::string>{"SHOW_GAMEHALL_VIEW", "SHOW_BACKGROUND_VIEW"});
    // The probe has to be registered before Start, because both notifications are sent while the
    // scene starts and a later listener would miss them.
    Vudura::VelmarFacade::Ins().RegisterMediator(probe);
    Start();

    for (const char* path : {"Canvas1", "Canvas2/Global", "Main/Canvas3", "Main/Canvas4", "Main/Canvas3/Loading"})
        EXPECT_NE(GameObject::Find(path), nullptr) << path;

    GameObject* globalMgr = GameObject::Find("GlobalMgr");
    ASSERT_NE(globalMgr, nullptr);
    // The manager object belongs to the engine's persistent scene rather than the loaded one,
    // which is what lets the managers outlive a change of scene.
    EXPECT_EQ(globalMgr->scene(), engine.PersistentScene());
    EXPECT_NE(globalMgr->GetComponent<Vudura::DoubleExitGameBehaviour>(), nullptr);
    EXPECT_NE(globalMgr->GetComponent<Vudura::ApplicationFocus>(), nullptr);
    GameObject* init = globalMgr->FindChild("Init");
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->GetComponent<Vudura::GlobalInitMgrBehaviour>(), nullptr) << "the initialiser removes itself";
    EXPECT_NE(init->GetComponent<Vudura::LocalMsgMgrBehaviour>(), nullptr);
    // Comparing pointers shows that the singleton is the very component on Init, not a second
    // instance made somewhere else.
    EXPECT_EQ(Vudura::AudioSourceMgrBehaviour::Ins(), init->GetComponent<Vudura::AudioSourceMgrBehaviour>());
    ASSERT_EQ(Vudura::SceneMgrBehaviour::Ins(), init->GetComponent<Vudura::SceneMgrBehaviour>());
    EXPECT_EQ(Vudura::SceneMgrBehaviour::Ins()->CurrentScenes, Vudura::ScenesOption::Loading);
    EXPECT_NE(init->GetComponent<Vudura::GlobalUIMgrBehaviour>(), nullptr);
    // The network manager, its heartbeat and the connection's proxy are up; no socket is open.
    ASSERT_NE(Vudura::GameNetMgr::Ins(), nullptr);
    EXPECT_EQ(Vudura::GameNetMgr::Ins(), init->GetComponent<Vudura::GameNetMgr>());
    EXPECT_NE(Vudura::HeartbeatMgr::Ins(), nullptr);
    EXPECT_TRUE(Vudura::VelmarFacade::Ins().HasProxy(Vudura::NetConnectProxy::NAME));
    EXPECT_EQ(Vudura::TcpConnection::GetNetState(), Vudura::NetState::None);
    EXPECT_FALSE(Vudura::GameNetMgr::Ins()->IsConnected());

    GameObject* loadingInit = GameObject::Find("LoadingInit");
    ASSERT_NE(loadingInit, nullptr);
    // Like the global initialiser, this one is no longer on its object once start-up is over; only
    // the UI manager remains there.
    EXPECT_EQ(loadingInit->GetComponent<game::LoadingInitMgrBehaviour>(), nullptr);
    auto* loadingMgr = loadingInit->GetComponent<game::LoadingUIMgrBehaviour>();
    ASSERT_NE(loadingMgr, nullptr);
    EXPECT_EQ(loadingMgr->mLoadingRoot(), GameObject::Find("Main/Canvas3/Loading"));

    const AppBaseDataVO& data = AppBaseDataVO::Ins();
    EXPECT_EQ(data.SKey, "install-skey");
    EXPECT_EQ(data.SSvrKey, "install-svr");
    EXPECT_EQ(data.SecretKey, "install-secret");
    EXPECT_EQ(data.SPublicKey, "install-public");
    EXPECT_EQ(data.SPassWords, "install-pass");
    // This value travels from link_max_frame_bytes in the settings file; 65536 is accepted as it
    // stands.
    EXPECT_EQ(data.MaxFrameBytes, 65536u);
    EXPECT_FALSE(data.IsUpdate);
    EXPECT_EQ(data.ResLoadType, Vudura::ResLoadType::Resource);
    // The scene offers the test panel, but a player's run (no "debug" setting) keeps it away.
    EXPECT_FALSE(data.IsOpenTestPanel);
    EXPECT_TRUE(data.IsOpenDebug);
    // The scene's GameType is 1: the regular pair of configuration services.
    EXPECT_EQ(data.SRealmName1, "realm-a.example");
    EXPECT_EQ(data.SRealmName2, "realm-b.example");
    EXPECT_EQ(data.CurrentEnvContext, Vudura::EnvContext::LOADING);

    // The hall is asked for once, after the background, and is the only screen up of the eight
    // the start-up manager registers and the controls help.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"SHOW_BACKGROUND_VIEW", "SHOW_GAMEHALL_VIEW"}));
    // Nine is the eight screens and the help screen together, the same nine ids that the loop
    // below goes through.
    EXPECT_EQ(loadingMgr->UIMgrObj()->Count(), 9);
    EXPECT_NE(game::DataManager::Ins().p_chapter, nullptr) << "the chapter table is read before the screens need it";
    // The expected value is worked out per id: true for 1017, the hall, and false for the other
    // eight, so a screen left open by mistake fails under its own number.
    for (int id : {1017, 1055, 1059, 1060, 1061, 1062, 1063, 1064, 1065})
        EXPECT_EQ(loadingMgr->UIMgrObj()->IsShow(id), id == 1017) << "screen " << id;

    engine::AudioSource* music = Vudura::AudioSourceMgrBehaviour::Ins()->BgmSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_EQ(music->clip()->GetPath(), "Sound/Bgm");
}

TEST_F(StartupTest, GlobalManagerRegistersTheMaskToastAndConfirmationOverlaysHidden) {
    WriteInstallSettings("{}");
    Start();
    auto* global = GameObject::Find("GlobalMgr/Init")->GetComponent<Vudura::GlobalUIMgrBehaviour>();
    ASSERT_NE(global, nullptr);
    Vudura::UIMgr* table = global->UIMgrObj();
    ASSERT_NE(table, nullptr);
    // An exact count, so a fourth overlay added to the global manager fails here until the table
    // below is extended to match.
    EXPECT_EQ(table->Count(), 3);
    struct Overlay { int id; const char* layer; std::string mediator; };
    const Overlay kOverlays[] = {{UIViewIDConstants::MASK_VIEW, "Main/Canvas3", Vudura::MaskMediator::NAME},
                                 {UIViewIDConstants::TIPS_VIEW, "Main/Canvas4", Vudura::TipsMediator::NAME},
                                 {UIViewIDConstants::TIPSPANEL_VIEW, "Main/Canvas4", Vudura::TipsPanelMediator::NAME}};
    // Each overlay is checked in four ways: it is in the table, marked hidden there, its root
    // object is inactive under the right canvas, and its mediator is registered. The mediator must
    // exist while the view is hidden, since a notification is what brings an overlay up, as
    // SHOW_MASK_VIEW does for the mask.
    for (const Overlay& o : kOverlays) {
        auto view = table->GetUIView(o.id);
        ASSERT_NE(view, nullptr) << o.id;
        // The table's own state and the object's active flag are separate, so both are checked; if
        // they disagreed, an overlay could be drawn while the table called it hidden.
        EXPECT_TRUE(table->IsHide(o.id)) << o.id;
        EXPECT_FALSE(view->ViewRoot()->activeSelf()) << o.id;
        EXPECT_EQ(view->ViewRoot()->parent(), GameObject::Find(o.layer)) << o.id;
        EXPECT_TRUE(Vudura::VelmarFacade::Ins().HasMediator(o.mediator)) << o.mediator;
    }
}

TEST_F(StartupTest, DataFolderSettingsWinKeyByKeyAndNoValueIsLogged) {
    WriteInstallSettings(kInstallSettings);
    // Only two keys are overridden. SSvrKey changes from install-svr to data-svr and the second
    // realm from realm-b to realm-c, while SKey and the first realm keep their install values,
    // which shows that the files are merged and not swapped whole.
    WriteDataSettings(R"({"SSvrKey": "data-svr", "RegularRealmName2": "realm-c.example"})");
    // The capture must exist before Start, as the settings are read and logged during it.
    engine::ScopedLogCapture log;
    Start();

    const AppBaseDataVO& data = AppBaseDataVO::Ins();
    EXPECT_EQ(data.SKey, "install-skey");
    EXPECT_EQ(data.SSvrKey, "data-svr");
    EXPECT_EQ(data.SRealmName1, "realm-a.example");
    EXPECT_EQ(data.SRealmName2, "realm-c.example");
    EXPECT_TRUE(log.Contains("\"SSvrKey\" read from"));
    // The overridden install-svr is searched for as well as the winning data-svr, because a value
    // that loses could still be printed when its file is read.
    for (const char* secret : {"install-skey", "install-svr", "install-secret", "install-public", "install-pass", "data-svr"})
        for (const auto& [level, line] : log.Lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
