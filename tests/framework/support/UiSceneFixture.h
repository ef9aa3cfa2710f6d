#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "framework/messaging/Singleton.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/ui/PopUIView.h"
#include "framework/ui/UIMgrBehaviour.h"

namespace uitest {

// The game's shipped templates: overlays are tested with the files the game loads.
inline const std::string ASSETS = std::string(CUBEPAIRS_TEST_DIR) + "/../assets";
// An empty stretched root, for screens whose template does not matter to a test.
inline const std::string PLAIN_TEMPLATE = "Common/Res/Prefabs/UI/Global/View/Canvas4View";

// A screen mediator for any view type, under its own name and notifications:
// NAME "ScreenMediator<id>", "SHOW_TEST<id>_VIEW" / "HIDE_TEST<id>_VIEW".
template <class View, int ID>
class ScreenMediator : public Vudura::VelmarUiViewMediator<View> {
public:
    static inline const std::string NAME = "ScreenMediator" + std::to_string(ID);
    static inline const std::string SHOW = "SHOW_TEST" + std::to_string(ID) + "_VIEW";
    static inline const std::string HIDE = "HIDE_TEST" + std::to_string(ID) + "_VIEW";

    ScreenMediator(std::shared_ptr<Vudura::UIView> view, Vudura::UIMgr* uIMgr)
        : Vudura::VelmarUiViewMediator<View>(NAME, std::move(view), uIMgr, SHOW, HIDE) {}
};

// A view manager whose hooks a test fills in; it notes the order they ran in.
class TestUIMgrBehaviour : public Vudura::UIMgrBehaviour {
public:
    using Hook = std::function<void(TestUIMgrBehaviour&)>;
    struct Hooks {
        Hook initUIViews, regMediators, regProxys, regCommands, initFinish;
        std::string rootName = "Main/Canvas3";
        // Hears every step noted in `ran` too, for a test that looks after the manager is gone.
        std::function<void(const std::string&)> noted;
    };

    explicit TestUIMgrBehaviour(Hooks hooks) : m_hooks(std::move(hooks)) {}

    std::vector<std::string> ran;

protected:
    void OnInit() override { Note("OnInit"); }
    void OnStart() override { Note("OnStart"); }
    void OnCleanup() override {
        Note("OnCleanup");
        UIMgrBehaviour::OnCleanup();
    }
    void RegProxys() override { Run("RegProxys", m_hooks.regProxys); }
    void RegAysnMediators() override { Note("RegAysnMediators"); }
    void InitUIViews() override { Run("InitUIViews", m_hooks.initUIViews); }
    void RegMediators() override { Run("RegMediators", m_hooks.regMediators); }
    void RegCommands() override { Run("RegCommands", m_hooks.regCommands); }
    std::string GetUIRootName() override { return m_hooks.rootName; }
    void InitFinish() override { Run("InitFinish", m_hooks.initFinish); }
    void PlayBgm() override { Note("PlayBgm"); }
    void StopBgm() override { Note("StopBgm"); }

private:
    void Note(const std::string& step) {
        ran.push_back(step);
        if (m_hooks.noted) m_hooks.noted(step);
    }
    void Run(const char* name, const Hook& hook) {
        Note(name);
        if (hook) hook(*this);
    }
    Hooks m_hooks;
};

// A headless engine with the screen layers of the start-up scene: "Main" holding "Canvas3" and
// "Canvas4", and "Canvas1", "Canvas2" (with its child "Global") at the root.
class UiSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::RegisterUiComponents();
        engine::Screen::Set(1080, 1920);
        engine.GetService<engine::Resources>().SetRoot(ASSETS);
        canvas1 = Layer("Canvas1", nullptr, 1);
        canvas2 = Layer("Canvas2", nullptr, 2);
        global = engine::GameObject::Create("Global", canvas2);
        engine::RectTransform::Require(global)->StretchToParent();
        main = engine::GameObject::Create("Main");
        canvas3 = Layer("Canvas3", main, 3);
        canvas4 = Layer("Canvas4", main, 4);
        routineHost = engine::GameObject::Create("RoutineHost")->AddComponent<RoutineHost>();
        Vudura::SimpleRoutineMgr::Ins().SetBehaviour(routineHost);
    }

    void TearDown() override {
        // Managers end before the singletons they talk to are reset.
        for (engine::GameObject* object : managers) engine::Destroy(object);
        engine.Step(FRAME);
        Vudura::SingletonRegistry::ResetAllForTesting();
    }

    // `fill` sets the hooks the test needs; the manager runs them as it is added.
    TestUIMgrBehaviour* AddManager(const std::function<void(TestUIMgrBehaviour::Hooks&)>& fill) {
        TestUIMgrBehaviour::Hooks hooks;
        fill(hooks);
        engine::GameObject* holder = engine::GameObject::Create("UIMgr");
        managers.push_back(holder);
        return holder->AddComponent<TestUIMgrBehaviour>(std::move(hooks));
    }

    void Send(const std::string& name) { Vudura::VelmarFacade::Ins().SendNotification(name); }
    void Send(const std::string& name, const Vudura::Body& body) {
        Vudura::VelmarFacade::Ins().SendNotification(name, body);
    }

    void StepSeconds(float seconds) { engine.StepSeconds(seconds, FRAME); }

    static constexpr float FRAME = 1.0f / 60.0f;

    engine::Engine engine;
    engine::GameObject* canvas1 = nullptr;
    engine::GameObject* canvas2 = nullptr;
    engine::GameObject* global = nullptr;
    engine::GameObject* main = nullptr;
    engine::GameObject* canvas3 = nullptr;
    engine::GameObject* canvas4 = nullptr;
    std::vector<engine::GameObject*> managers;

private:
    class RoutineHost : public engine::Component {};

    static engine::GameObject* Layer(const char* name, engine::GameObject* parent, int order) {
        engine::GameObject* layer = engine::GameObject::Create(name, parent);
        layer->AddComponent<engine::Canvas>()->SetSortingOrder(order);
        return layer;
    }

    engine::Component* routineHost = nullptr;
};

}  // namespace uitest
