/*
 * Builds just enough of the game around an engine to run the victory, reward and debug screens:
 * four canvases, a view manager, a generated chapter table and a listener in place of the board.
 * Two recorders feed the tests: bus events are written into events, and screen notifications into
 * notifications. A test sets the scene with UnlockTo, acts with Win or Tap, lets time pass with
 * Step and then reads those lists, the scene or the analytics file. Preferences stay in memory and
 * the data directory is swapped for a temporary one until TearDown.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/io/Paths.h"
#include "engine/platform/SdlBackend.h"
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
#include "framework/sdk/AnalyticsEventMgr.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIMgrBehaviour.h"
#include "game/core/DynamicData.h"
#include "game/progress/DataManager.h"
#include "game/progress/LocalDataMgr.h"
#include "game/progress/chapter.h"
#include "game/screens/VictoryViews.h"
#include "support/TempDir.h"

namespace victory_test {

constexpr float DT = 1.0f / 60.0f;
// The board stub knows levels 1..LAST_LEVEL, like a shape file of that many levels.
constexpr int LAST_LEVEL = 20;

// The start-up scene's view manager reduced to the screens under test.
class VictoryTestMgr final : public Vudura::UIMgrBehaviour {
public:
    std::string TypeName() const override { return "VictoryTestMgr"; }

protected:
    void OnInit() override { Vudura::SimpleRoutineMgr::Ins().SetBehaviour(this); }
    void InitUIViews() override {
        game::RegisterVictoryViews(*this);
        game::RegisterGMViews(*this);
    }
};

// Writes down the notifications the screens send that the tests care about.
class NotificationSpy final : public Vudura::VelmarMediator {
public:
    // Static, so it already exists when it is passed to the base constructor.
    static inline const std::string NAME = "VictoryNotificationSpy";
    // The log is borrowed, not owned, so the vector must outlive the mediator.
    explicit NotificationSpy(std::vector<std::string>* log) : VelmarMediator(NAME), m_log(log) {}

protected:
    void OnLocalRegister() override {
        for (const char* name : {"HIDE_TEST_GAME_MAIN_VIEW", "HIDE_GAME_VICTORY_VIEW", "SHOW_GAMEHALL_VIEW",
                                 "HIDE_GAME_REWARD_VIEW"})
            RegNotifyHandler(name, Vudura::NotifyHandler(this, name, [this, name](const Vudura::Body*) {
                                 // The captured name is a pointer to a string literal, which stays
                                 // valid after the loop has ended.
                                 m_log->push_back(name);
                             }));
    }

private:
    std::vector<std::string>* m_log;
};

// The object at a path from a root object, hidden ones too (which a scene-wide search skips).
inline engine::GameObject* FindObject(const std::string& path) {
    // "Main/Canvas3/VictoryView" splits into "Main" for the scene-wide search and
    // "Canvas3/VictoryView" for the search below it, so the root itself must be active. Without a
    // slash, substr takes the whole path and the root is returned.
    const size_t slash = path.find('/');
    engine::GameObject* top = engine::GameObject::Find(path.substr(0, slash));
    if (!top || slash == std::string::npos) return top;
    return top->FindChild(path.substr(slash + 1));
}

// One event on the bus: its name and its arguments written out ("CHECK_LEVEL 5").
inline std::string Describe(const std::string& name, const Vudura::ObjectArray& args) {
    std::string line = name;
    for (const Vudura::Object& arg : args) {
        line += ' ';
        // The types are tried in turn. A float prints with six decimals, 0.5f as "0.500000", and a
        // value of another type becomes "?", so the number of arguments still shows.
        if (const int* i = arg.TryAs<int>()) line += std::to_string(*i);
        else if (const bool* b = arg.TryAs<bool>()) line += *b ? "true" : "false";
        else if (const float* f = arg.TryAs<float>()) line += std::to_string(*f);
        else line += '?';
    }
    return line;
}

// Builds the screen layers and the manager on the shipped templates, with a chapter table whose
// level n lasts 60 + n seconds and whose box levels give props, and a board stand-in that
// answers "CHECK_LEVEL" the way the board does (out-of-range ids build level 1).
class VictoryScreenTest : public ::testing::Test {
protected:
    // `windowed`: draw into a hidden GL window (needs a display) instead of the headless backend.
    explicit VictoryScreenTest(bool windowed = false) {
        engine::EngineConfig config;
        if (windowed && std::getenv("DISPLAY")) {
            engine::SdlBackendOptions options;
            options.hidden = true;
            options.vsync = false;
            config.backend = engine::SdlBackend::Create(options);
        }
        // Read before the config is moved into the engine, because the move leaves its backend
        // pointer empty. It stays false when a window was asked for but DISPLAY is not set.
        m_windowed = config.backend != nullptr;
        m_engine = std::make_unique<engine::Engine>(std::move(config));
    }

    void SetUp() override {
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::UseInMemory();
        // The data directory is process-wide, so the old one is kept for TearDown to put back.
        m_previousDataDir = engine::Paths::DataDir();
        engine::Paths::SetDataDir(m_dataDir.Dir());

        engine::Screen::Set(540, 960);
        m_engine->GetService<engine::Resources>().SetRoot(std::string(CUBEPAIRS_TEST_DIR) + "/../assets");
        auto table = std::make_unique<game::chapter>();
        // The levels last 61 to 80 seconds. Level 3 gives 2 rearranges and 1 gold finger; levels
        // 6, 9, 12, 15 and 18 give 3 rearranges and no gold finger; the others give nothing.
        for (int level = 1; level <= LAST_LEVEL; ++level) {
            game::chapterItem row;
            row.Time = 60 + level;
            row.BoxGrade = 1;
            if (level % 3 == 0) {
                row.RegroupNum = level == 3 ? 2 : 3;
                row.PropNum = level == 3 ? 1 : 0;
            }
            table->Dict[level] = row;
        }
        game::DataManager::Ins().p_chapter = std::move(table);

        auto& bus = Vudura::EventMsgMgr::Ins();
        bus.RegisterEvent(Vudura::MessageDef::CHECK_LEVEL,
                          Vudura::EventFunc(this, "board", [](const Vudura::ObjectArray& args) {
                              int id = args.at(0).As<int>();
                              // An id of 21 sets level 1 here, while the spy below still records
                              // the 21 that was sent.
                              if (id < 1 || id > LAST_LEVEL) id = 1;
                              game::DynamicData::Ins().SetLevelID(id);
                          }));
        // CHECK_LEVEL thus has two listeners, told apart by their keys "board" and "spy
        // CHECK_LEVEL". The pointers refer to static strings, so the lambdas can keep them.
        for (const std::string* name : {&Vudura::MessageDef::CHECK_LEVEL, &Vudura::MessageDef::SHOW_LEVELID,
                                        &Vudura::MessageDef::CHANGE_TIME, &Vudura::MessageDef::START_TIME_UPDATE,
                                        &Vudura::MessageDef::FLY_PROP, &Vudura::MessageDef::CHANGE_MATERIAL}) {
            bus.RegisterEvent(*name, Vudura::EventFunc(this, "spy " + *name, [this, name](const Vudura::ObjectArray& args) {
                                  events.push_back(Describe(*name, args));
                              }));
        }

        // The first two canvases are roots and the other two hang under Main, which is why the
        // tests' paths begin with Main/Canvas3.
        Layer("Canvas1", nullptr, 1);
        engine::GameObject* canvas2 = Layer("Canvas2", nullptr, 2);
        engine::RectTransform::Require(engine::GameObject::Create("Global", canvas2))->StretchToParent();
        engine::GameObject* main = engine::GameObject::Create("Main");
        Layer("Canvas3", main, 3);
        Layer("Canvas4", main, 4);
        // Comes after the table, the listeners and the layers, so that whatever the manager looks
        // up as it starts is already there.
        manager = engine::GameObject::Create("UIMgr")->AddComponent<VictoryTestMgr>();
        Vudura::VelmarFacade::Ins().RegisterMediator(std::make_shared<NotificationSpy>(&notifications));
        m_engine->StepSeconds(0.2f, DT);
    }

    void TearDown() override {
        // Shuts down in order: the manager's object, a frame, the singletons and last the data
        // directory, so a file written on the way out still lands in the temporary one.
        engine::Destroy(engine::GameObject::Find("UIMgr"));
        m_engine->Step(DT);
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::Paths::SetDataDir(m_previousDataDir);
    }

    static engine::GameObject* Layer(const char* name, engine::GameObject* parent, int order) {
        engine::GameObject* layer = engine::GameObject::Create(name, parent);
        layer->AddComponent<engine::CanvasScaler>()->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
        layer->AddComponent<engine::Canvas>()->SetSortingOrder(order);
        return layer;
    }

    bool Shown(int id) const { return manager->UIMgrObj()->IsShow(id); }
    static engine::GameObject* Object(const std::string& path) { return FindObject(path); }
    static bool Active(const std::string& path) {
        engine::GameObject* object = Object(path);
        // A missing object is a failure of its own, so a mistyped path cannot pass as a hidden
        // object under EXPECT_FALSE.
        EXPECT_NE(object, nullptr) << path;
        return object && object->activeInHierarchy();
    }
    glm::vec2 CentreOf(const std::string& path) const {
        engine::GameObject* object = Object(path);
        EXPECT_NE(object, nullptr) << path;
        engine::RectTransform* rect = object ? engine::RectTransform::Of(object) : nullptr;
        return rect ? rect->GetScreenRect().Centre() : glm::vec2(-1.0f);
    }
    // The settle time counts towards whatever animation is running: two taps with the default move
    // the game on by 0.6 s.
    void Tap(const std::string& path, float settle = 0.3f) {
        engine::InputInjector::Tap(CentreOf(path));
        m_engine->StepSeconds(settle, DT);
    }
    void Step(float seconds) { m_engine->StepSeconds(seconds, DT); }

    // The analytics events written so far, as "name value".
    std::vector<std::string> Analytics() const {
        std::vector<std::string> out;
        // Each call reads the file again from the start; if it cannot be opened, the list comes
        // back empty.
        std::ifstream file(Vudura::AnalyticsEventMgr::FilePath());
        std::string line;
        while (std::getline(file, line)) {
            const auto field = [&line](const std::string& key) {
                const size_t at = line.find("\"" + key + "\":\"");
                if (at == std::string::npos) return std::string();
                // Skips the key and the four characters around it: for name that is the eight
                // characters of "name":" and the value runs from there to the next quote.
                const size_t start = at + key.size() + 4;
                return line.substr(start, line.find('"', start) - start);
            };
            const std::string value = field("_");
            // A line holding "name":"Level_Completed" and "_":"Level_ID:1" becomes
            // "Level_Completed Level_ID:1"; with no value the name stands alone.
            out.push_back(field("name") + (value.empty() ? "" : " " + value));
        }
        return out;
    }

    // Unlocks levels 2..frontier, each won with `stars`.
    static void UnlockTo(int frontier, int stars = 1) {
        for (int level = 2; level <= frontier; ++level) game::LocalDataMgr::Ins().AddPassingItem(level, stars);
    }

    // The board was cleared on `level` with `ratio` of the clock left.
    void Win(int level, float ratio) {
        // The level and ratio must be in place before the notification, since the popup rates the
        // win from them. bIsSetting is raised so that a test can see the popup lower it.
        game::DynamicData::Ins().SetLevelID(level);
        game::DynamicData::Ins().fRatio = ratio;
        game::DynamicData::Ins().bIsSetting = true;
        Vudura::VelmarFacade::Ins().SendNotification("SHOW_GAME_VICTORY_VIEW");
        // Later steps in a test therefore count from half a second after the popup was asked for.
        Step(0.5f);
    }

    std::unique_ptr<engine::Engine> m_engine;
    bool m_windowed = false;
    // Belongs to the UIMgr object, so it must not be used after TearDown has destroyed that.
    VictoryTestMgr* manager = nullptr;
    // Kept in the order sent. Tests clear it before the action whose events they compare as a
    // whole list.
    std::vector<std::string> events;
    std::vector<std::string> notifications;

private:
    testsupport::TempDir m_dataDir;
    std::string m_previousDataDir;
};

}  // namespace victory_test
