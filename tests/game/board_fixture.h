#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/messaging/Singleton.h"
#include "game/app/BoardAutoPlayer.h"
#include "game/core/BoardStage.h"
#include "game/core/Card3D.h"
#include "game/core/Card3DMgr.h"
#include "game/core/DynamicData.h"
#include "game/core/RayCastHitControl.h"

namespace boardtest {

// Levels small enough to reason about, each in the editor's one-line form.
//   1  four blocks in a row, pictures 1 2 1 2
//   2  a 3 x 3 slab two layers deep: the middle of one layer hides behind the other
//   3  one pair
//   4  six in a row, pictures 5 6 5 6 5 5 (picture 5 four times)
//   5  two pairs, 1 1 2 2
inline const char* const LEVELS = R"([
{"id":1,"shapePos":[[2,2,0],[4,2,0],[6,2,0],[8,2,0]],"shapePosColor":[1,2,1,2]},
{"id":2,"shapePos":[[2,2,0],[4,2,0],[6,2,0],[2,4,0],[4,4,0],[6,4,0],[2,6,0],[4,6,0],[6,6,0],[2,2,2],[4,2,2],[6,2,2],[2,4,2],[4,4,2],[6,4,2],[2,6,2],[4,6,2],[6,6,2]],"shapePosColor":[1,2,3,4,5,6,7,8,9,9,8,7,6,5,4,3,2,1]},
{"id":3,"shapePos":[[4,4,4],[6,4,4]],"shapePosColor":[7,7]},
{"id":4,"shapePos":[[2,2,0],[4,2,0],[6,2,0],[8,2,0],[10,2,0],[12,2,0]],"shapePosColor":[5,6,5,6,5,5]},
{"id":5,"shapePos":[[2,2,0],[4,2,0],[6,2,0],[8,2,0]],"shapePosColor":[1,1,2,2]}
])";

// A headless engine with the board built from its real templates and materials, driven
// through the pointer frame by frame as a player drives it.
class BoardTest : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override {
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::Screen::Set(540, 960);
        engine = std::make_unique<engine::Engine>();
        engine::ScopedLogCapture log;
        game::DynamicData::Ins().LoadFromText(LEVELS, "board test levels");
        stage = game::BoardStage::Build();
        ASSERT_TRUE(stage.IsComplete()) << Errors(log);
        ASSERT_EQ(game::DynamicData::Ins().getModelShapeListSize(), 5) << Errors(log);
        engine->Step(DT);
    }

    static std::string Errors(const engine::ScopedLogCapture& log) {
        std::string out;
        for (const auto& [level, line] : log.Lines())
            if (level != engine::LogLevel::Info) out += line + "\n";
        return out;
    }

    void TearDown() override {
        engine::Input::SetPointerOverUiQuery({});
        engine.reset();
        Vudura::SingletonRegistry::ResetAllForTesting();
    }

    // Builds the level and lets the fly-in and the entry turn finish.
    void StartLevel(int id) {
        Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHECK_LEVEL, {Vudura::Object(id)});
        engine->StepSeconds(1.6f, DT);
    }

    void Tap(glm::vec2 at) {
        engine::InputInjector::Tap(at);
        engine->StepFrames(3, DT);
    }

    // A press at one place held for `frames` frames (the controller counts each held frame),
    // then released there.
    void Hold(glm::vec2 at, int frames) {
        engine::InputInjector::PointerDown(at);
        engine->StepFrames(frames, DT);
        engine::InputInjector::PointerUp(at);
        engine->StepFrames(2, DT);
    }

    // Down at `from`, `moves` frames each moving by `step`, then up where it ended.
    void Drag(glm::vec2 from, glm::vec2 step, int moves) {
        engine::InputInjector::PointerDown(from);
        engine->Step(DT);
        for (int i = 1; i <= moves; ++i) {
            engine::InputInjector::PointerMove(from + step * float(i));
            engine->Step(DT);
        }
        engine::InputInjector::PointerUp(from + step * float(moves));
        engine->Step(DT);
    }

    std::vector<game::Card3D*> Cards() const {
        std::vector<game::Card3D*> out;
        for (const auto& entry : stage.cardMgr->List_AllCard) out.push_back(stage.cardMgr->CardOf(entry.Get()));
        return out;
    }
    game::Card3D* Card(int index) const { return Cards().at(size_t(index)); }

    // Where a tap picks the block, failing the test when nothing of it can be reached.
    glm::vec2 At(const game::Card3D* card) const {
        auto at = game::BoardAutoPlayer::PickPoint(*card);
        EXPECT_TRUE(at.has_value()) << card->gameObject()->GetName() << " cannot be reached";
        return at.value_or(glm::vec2(-100.0f));
    }

    game::Card3D* Selected() const {
        engine::GameObject* body = stage.control->FirstSelected();
        return body ? body->GetComponentInParent<game::Card3D>() : nullptr;
    }

    // The bot on the board as it stands, until it reports (at most two minutes of play).
    game::BoardAutoPlayer::Result RunBot() {
        auto* bot = engine::GameObject::Create("Bot")->AddComponent<game::BoardAutoPlayer>();
        std::optional<game::BoardAutoPlayer::Result> result;
        bot->Play(stage.control, stage.cardMgr, [&](const game::BoardAutoPlayer::Result& r) { result = r; });
        for (int frame = 0; frame < 60 * 120 && !result; ++frame) engine->Step(DT);
        EXPECT_TRUE(result.has_value()) << "the bot never reported";
        return result.value_or(game::BoardAutoPlayer::Result{});
    }

    glm::quat AreaRotation() const { return stage.gameArea->transform()->rotation(); }

    std::unique_ptr<engine::Engine> engine;
    game::BoardStage stage;
};

// Counts the events of one name on the game's bus while it lives.
class EventCounter {
public:
    explicit EventCounter(std::string name) : m_name(std::move(name)) {
        Vudura::EventMsgMgr::Ins().RegisterEvent(m_name, Handler());
    }
    ~EventCounter() { Vudura::EventMsgMgr::Ins().RemoveEvent(m_name, Handler()); }
    int count = 0;
    Vudura::ObjectArray last;

private:
    Vudura::EventFunc Handler() {
        return Vudura::EventFunc(this, "count", [this](const Vudura::ObjectArray& args) {
            ++count;
            last = args;
        });
    }
    std::string m_name;
};

}  // namespace boardtest
