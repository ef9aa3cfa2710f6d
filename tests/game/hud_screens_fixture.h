#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/SdlBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioSourceMgrBehaviour.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/messaging/MessageDef.h"
#include "framework/messaging/Singleton.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/mvc/VelmarMediator.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIMgrBehaviour.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/UIViewIDConstants.h"
#include "framework/ui/overlays/MaskMediator.h"
#include "framework/ui/overlays/MaskUIView.h"
#include "game/core/Card3DMgr.h"
#include "game/core/DynamicData.h"
#include "game/core/RayCastHitControl.h"
#include "game/progress/LocalDataMgr.h"
#include "game/screens/InGameViews.h"
#include "game/screens/TestGameMainUIView.h"

namespace hudtest {

using Notes = Vudura::UIViewDisplayNotificationConstants;
using Ids = Vudura::UIViewIDConstants;

// The notifications the in-game screens send to screens that are not under test here.
class NotificationRecorder final : public Vudura::VelmarMediator {
public:
    static inline const std::string NAME = "HudTestNotificationRecorder";
    static inline std::vector<std::string> received;
    NotificationRecorder() : VelmarMediator(NAME) {}

protected:
    void OnLocalRegister() override {
        for (const std::string* name : {&Notes::SHOW_GAMEHALL_VIEW, &Notes::HIDE_GAMEHALL_VIEW, &Notes::SHOW_GM_VIEW,
                                        &Notes::HIDE_GM_VIEW})
            RegNotifyHandler(*name, Vudura::NotifyHandler(this, *name, [n = *name](const Vudura::Body*) {
                                 received.push_back(n);
                             }));
    }
};

class HudTestMgrBehaviour final : public Vudura::UIMgrBehaviour {
public:
    std::string TypeName() const override { return "HudTestMgrBehaviour"; }

protected:
    void InitUIViews() override {
        game::RegisterTestGameMainViews(*this);
        game::RegisterSettingViews(*this);
        game::RegisterGameFailedViews(*this);
        RegUIView<Vudura::MaskUIView>(Ids::MASK_VIEW, Vudura::MaskUIView::TEMPLATE, _Canvas3(), false, true);
    }
    void RegMediators() override {
        RegMediator<Vudura::MaskMediator>(Ids::MASK_VIEW);
        RegMediator<NotificationRecorder>(-1);
    }
};

class RoutineHost final : public engine::Component {
public:
    std::string TypeName() const override { return "HudTestRoutineHost"; }
};

// The three in-game screens on the shipped templates, in a scene laid out as the start-up
// scene is, with the audio manager and the local message queue on the global object; played
// through taps on their buttons and the events the board and the hall send.
class HudScreensTest : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;
    static constexpr int ALL_TIME = 180;

    void SetUp() override {
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::UseInMemory();
        NotificationRecorder::received.clear();
        engine::Screen::Set(540, 960);
        engine.GetService<engine::Resources>().SetRoot(std::string(CUBEPAIRS_TEST_DIR) + "/../assets");
        game::DynamicData::Ins().LoadFromText(boardtest::LEVELS, "hud test levels");

        engine::GameObject* global = engine::GameObject::Create("GlobalMgr");
        global->AddComponent<Vudura::LocalMsgMgrBehaviour>();
        global->AddComponent<Vudura::AudioSourceMgrBehaviour>();
        Vudura::SimpleRoutineMgr::Ins().SetBehaviour(global->AddComponent<RoutineHost>());
        Layer("Canvas1", nullptr, 1);
        engine::GameObject* canvas2 = Layer("Canvas2", nullptr, 2);
        engine::RectTransform::Require(engine::GameObject::Create("Global", canvas2))->StretchToParent();
        engine::GameObject* main = engine::GameObject::Create("Main");
        Layer("Canvas3", main, 3);
        Layer("Canvas4", main, 4);
        manager = engine::GameObject::Create("UIMgr")->AddComponent<HudTestMgrBehaviour>();
        engine.Step(DT);
        hud = std::dynamic_pointer_cast<game::TestGameMainUIView>(manager->UIMgrObj()->GetUIView(Ids::TEST_GAME_MAIN_VIEW));
        ASSERT_NE(hud, nullptr);
    }

    void TearDown() override {
        engine::Destroy(engine::GameObject::Find("UIMgr"));
        engine.Step(DT);
        engine::Input::SetPointerOverUiQuery({});
        Vudura::SingletonRegistry::ResetAllForTesting();
    }

    static engine::GameObject* Layer(const char* name, engine::GameObject* parent, int order) {
        engine::GameObject* layer = engine::GameObject::Create(name, parent);
        layer->AddComponent<engine::CanvasScaler>()->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
        layer->AddComponent<engine::Canvas>()->SetSortingOrder(order);
        return layer;
    }

    // What the level list does to start a level, with the clock's first start included.
    void StartLevel(int id, int seconds = ALL_TIME) {
        auto& data = game::DynamicData::Ins();
        data.SetLevelID(id);
        data.SetAllTime(seconds);
        auto& bus = Vudura::EventMsgMgr::Ins();
        bus.SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(seconds)});
        Vudura::VelmarFacade::Ins().SendNotification(Notes::SHOW_TEST_GAME_MAIN_VIEW);
        bus.SendEvent(Vudura::MessageDef::CHECK_LEVEL, {Vudura::Object(id)});
        bus.SendEvent(Vudura::MessageDef::START_TIME_UPDATE, {Vudura::Object(true)});
        bus.SendEvent(Vudura::MessageDef::SHOW_LEVELID, {Vudura::Object(id)});
        // The bars slide in and the board flies in and makes its entry turn.
        engine.StepSeconds(1.8f, DT);
    }

    bool Shown(int id) const { return manager->UIMgrObj()->IsShow(id); }
    engine::GameObject* Object(const std::string& path) const { return engine::GameObject::Find(path); }
    // A part of the in-game screen, found also while the screen is hidden.
    engine::GameObject* HudPart(const std::string& path) const { return hud->ViewRoot()->FindChild(path); }
    void Tap(const std::string& path, float settle = 0.1f) {
        engine::GameObject* object = Object(path);
        ASSERT_NE(object, nullptr) << path;
        engine::RectTransform* rect = engine::RectTransform::Of(object);
        ASSERT_NE(rect, nullptr) << path;
        engine::InputInjector::Tap(rect->GetScreenRect().Centre());
        // The press and the release each take a frame to arrive, the click one more.
        engine.StepFrames(4, DT);
        engine.StepSeconds(settle, DT);
    }
    // A popup answers once its opening animation has run.
    void WaitForPopup() { engine.StepSeconds(0.6f, DT); }

    game::RayCastHitControl* Control() const { return hud->SelectionControl(); }
    game::Card3DMgr* Board() const { return Control() ? Control()->CardMgr() : nullptr; }
    size_t Recorded(const std::string& name) const {
        return size_t(std::count(NotificationRecorder::received.begin(), NotificationRecorder::received.end(), name));
    }

    static inline const std::string HUD = "Main/Canvas3/TestGameMainView/";
    static inline const std::string SETTING = "Main/Canvas3/SettingView/Window/";
    static inline const std::string FAILED = "Main/Canvas3/FailedView/Window/";

    // Headless unless a test suite asks for a window (to look at the screens).
    static inline bool useWindow = false;
    static std::unique_ptr<engine::Engine> MakeEngine() {
        if (useWindow) {
            engine::SdlBackendOptions options;
            options.hidden = true;
            options.vsync = false;
            if (auto backend = engine::SdlBackend::Create(options)) {
                engine::EngineConfig config;
                config.backend = std::move(backend);
                return std::make_unique<engine::Engine>(std::move(config));
            }
        }
        return std::make_unique<engine::Engine>();
    }

    std::unique_ptr<engine::Engine> enginePtr = MakeEngine();
    engine::Engine& engine = *enginePtr;
    HudTestMgrBehaviour* manager = nullptr;
    std::shared_ptr<game::TestGameMainUIView> hud;
};

}  // namespace hudtest
