/*
 * Sets up the hall's screens in a test engine, presses them with injected taps and logs what they
 * send. SetUp gives a test fresh singletons, preferences and data folder; the test may then write
 * records and calls Build, which makes the canvases, the view manager and the listeners in that
 * order. Notifications and events from the two buses land in the one `sent` list with their game
 * time, so order and delays can be checked across both. First and Count search that list, while
 * Step and Tap move time on in fixed frames.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/io/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/messaging/Singleton.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/mvc/VelmarMediator.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIMgrBehaviour.h"
#include "framework/ui/UIViewIDConstants.h"
#include "framework/ui/overlays/MaskMediator.h"
#include "framework/ui/overlays/MaskUIView.h"
#include "game/progress/DataManager.h"
#include "game/screens/HallViews.h"
#include "support/TempDir.h"

namespace hall_test {

// Fixed frames make the recorded times repeatable. One frame is about 0.017 s, so a tolerance of
// 0.05 s in a timing check is three frames.
constexpr float DT = 1.0f / 60.0f;

// The start-up scene's view manager, reduced to the hall's two screens and the popup mask.
class HallTestMgr final : public Vudura::UIMgrBehaviour {
public:
    std::string TypeName() const override { return "HallTestMgr"; }

protected:
    // Gives the shared routine manager this component as its behaviour, again for each view
    // manager that is built.
    void OnInit() override { Vudura::SimpleRoutineMgr::Ins().SetBehaviour(this); }
    void InitUIViews() override {
        // The hall's screens come from the game's own registration functions, so a change there
        // reaches the tests; the popup mask is added by hand under the same id in both methods.
        game::RegisterHallUIViews(*this);
        RegUIView<Vudura::MaskUIView>(Vudura::UIViewIDConstants::MASK_VIEW, Vudura::MaskUIView::TEMPLATE, _Canvas3(),
                                      false, true);
    }
    void RegMediators() override {
        game::RegisterHallMediators(*this);
        RegMediator<Vudura::MaskMediator>(Vudura::UIViewIDConstants::MASK_VIEW);
    }
};

// What went over both buses, with the game time it went at.
struct Sent {
    std::string name;
    float time;
    // Filled for events. Notifications are logged with an empty list, so reading an argument of
    // one would fail.
    Vudura::ObjectArray args;
};

class Recorder final : public Vudura::VelmarMediator {
public:
    explicit Recorder(std::vector<Sent>* log) : VelmarMediator("HallTestRecorder"), m_log(log) {}

protected:
    void OnLocalRegister() override {
        // Names not listed here are never logged, so a check that a notification was not sent
        // proves something only for these five.
        for (const char* name : {"HIDE_GAMEHALL_VIEW", "SHOW_TEST_GAME_MAIN_VIEW", "SHOW_CHAPTEROPTION_VIEW",
                                 "HIDE_CHAPTEROPTION_VIEW", "SHOW_GAME_OVER_VIEW"}) {
            // The handler runs long after this loop has ended, so it keeps its own copy of the
            // name.
            const std::string n = name;
            RegNotifyHandler(n, Vudura::NotifyHandler(this, n, [this, n](const Vudura::Body*) {
                                 m_log->push_back({n, engine::Time::time(), {}});
                             }));
        }
    }

private:
    // Not owned. It points at the fixture's `sent`, which is still alive when TearDown resets the
    // singletons.
    std::vector<Sent>* m_log;
};

// As with the notifications, an event has to be listed here before a test can draw anything from
// its absence.
inline const std::vector<std::string>& RecordedEvents() {
    using Vudura::MessageDef;
    static const std::vector<std::string> names = {
        MessageDef::ANIM_HALL_VIEW_HIDE, MessageDef::BACKGROUND_IMAGE_CHANGE, MessageDef::SHOW_LEVELID,
        MessageDef::CHANGE_TIME,         MessageDef::CHECK_LEVEL,             MessageDef::START_GUIDER_GAME,
        MessageDef::START_TIME_UPDATE};
    return names;
}

// The name counts, since tests find screens by paths such as Main/Canvas3/GameHallView. A null
// parent leaves the layer at the top of the scene.
inline engine::GameObject* Layer(const char* name, engine::GameObject* parent, int order) {
    engine::GameObject* layer = engine::GameObject::Create(name, parent);
    layer->AddComponent<engine::CanvasScaler>()->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
    layer->AddComponent<engine::Canvas>()->SetSortingOrder(order);
    return layer;
}

// The hall and the level list on the shipped templates, level shapes and chapter table, with
// the preferences in memory and analytics written to a folder of the test's own.
class HallFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, so that the tables loaded at the end of this method go into the
        // new singletons. LoadAll in turn needs the resource root set just above it.
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::UseInMemory();
        m_previousDataDir = engine::Paths::DataDir();
        engine::Paths::SetDataDir(m_dir.Dir());
        engine::Screen::Set(540, 960);
        engine.GetService<engine::Resources>().SetRoot(std::string(CUBEPAIRS_TEST_DIR) + "/../assets");
        game::DataManager::Ins().LoadAll();
    }

    // Separate from SetUp so a test can set up records before the screens first read them.
    void Build() {
        // Canvas1 and Canvas2 stand at the top while Canvas3 and Canvas4 hang under Main, and the
        // layers exist before the manager that puts views on them.
        Layer("Canvas1", nullptr, 1);
        engine::GameObject* canvas2 = Layer("Canvas2", nullptr, 2);
        engine::RectTransform::Require(engine::GameObject::Create("Global", canvas2))->StretchToParent();
        engine::GameObject* main = engine::GameObject::Create("Main");
        Layer("Canvas3", main, 3);
        Layer("Canvas4", main, 4);
        manager = engine::GameObject::Create("UIMgr")->AddComponent<HallTestMgr>();
        Vudura::VelmarFacade::Ins().RegisterMediator(std::make_shared<Recorder>(&sent));
        for (const std::string& name : RecordedEvents())
            Vudura::EventMsgMgr::Ins().RegisterEvent(
                name, Vudura::EventFunc(this, name, [this, name](const Vudura::ObjectArray& args) {
                    sent.push_back({name, engine::Time::time(), args});
                }));
        // Runs one frame so that the new objects can start before a test sends them anything.
        engine.Step(DT);
    }

    void TearDown() override {
        // A test that never called Build has no manager to find. The frame after Destroy lets the
        // removal run while the singletons are still there.
        if (engine::GameObject* mgr = engine::GameObject::Find("UIMgr")) engine::Destroy(mgr);
        engine.Step(DT);
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::Paths::SetDataDir(m_previousDataDir);
    }

    // Needs Build first, as `manager` is null until then.
    bool Shown(int id) const { return manager->UIMgrObj()->IsShow(id); }
    void Send(const std::string& notification) { Vudura::VelmarFacade::Ins().SendNotification(notification); }
    void Step(float seconds) { engine.StepSeconds(seconds, DT); }

    // A missing object is reported and gives (-1, -1), just off the screen, so a tap sent there
    // presses nothing and the test can go on.
    glm::vec2 CentreOf(engine::GameObject* object) const {
        EXPECT_NE(object, nullptr);
        engine::RectTransform* rect = object ? engine::RectTransform::Of(object) : nullptr;
        return rect ? rect->GetScreenRect().Centre() : glm::vec2(-1.0f);
    }
    void Tap(engine::GameObject* object) {
        engine::InputInjector::Tap(CentreOf(object));
        // A tap costs two frames, about 0.033 s, which times measured from before the tap include.
        engine.Step(DT);
        engine.Step(DT);
    }

    // The first record of a name sent at or after `since`; null when none.
    const Sent* First(const std::string& name, float since = 0.0f) const {
        for (const Sent& s : sent)
            if (s.name == name && s.time >= since) return &s;
        return nullptr;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const Sent& s : sent) n += s.name == name ? 1 : 0;
        return n;
    }

    // The analytics events written so far: name and value.
    std::vector<std::pair<std::string, std::string>> Analytics() const {
        std::vector<std::pair<std::string, std::string>> events;
        // With no file yet the loop does not run and the list is empty. Otherwise each line is one
        // JSON object, and an event without a "_" value gets an empty string.
        std::ifstream in(m_dir.File("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::json::parse(line);
            const auto& values = json["values"];
            events.emplace_back(json["name"].get<std::string>(),
                                values.contains("_") ? values["_"].get<std::string>() : std::string());
        }
        return events;
    }

    engine::Engine engine;
    HallTestMgr* manager = nullptr;
    std::vector<Sent> sent;
    testsupport::TempDir m_dir;
    std::string m_previousDataDir;
};

}  // namespace hall_test
