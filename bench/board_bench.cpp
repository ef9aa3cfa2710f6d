// The board with 1,000 blocks, headless: building a level, picking a block, a frame of board
// logic while the player turns it, and the memory a board takes.
//   ./build/bench/board_bench
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/res/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/FrameworkComponents.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/messaging/Singleton.h"
#include "game/GameComponents.h"
#include "game/app/BoardAutoPlayer.h"
#include "game/core/BoardStage.h"
#include "game/core/Card3D.h"
#include "game/core/Card3DMgr.h"
#include "game/core/DynamicData.h"
#include "game/core/RayCastHitControl.h"

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr int SIDE = 10;  // a 10 x 10 x 10 cube: 1,000 blocks

// One level of `blocks` blocks (1,000 by default): layers of SIDE x SIDE blocks, as many as it
// takes, pictures dealt in pairs over the 90 materials.
std::string CubeLevel(int blocks = SIDE * SIDE * SIDE) {
    std::string cells, codes;
    int i = 0;
    for (int z = 0; i < blocks; ++z)
        for (int y = 0; y < SIDE && i < blocks; ++y)
            for (int x = 0; x < SIDE && i < blocks; ++x, ++i) {
                if (i) {
                    cells += ",";
                    codes += ",";
                }
                cells += "[" + std::to_string(2 * x) + "," + std::to_string(2 * y) + "," + std::to_string(2 * z) + "]";
                codes += std::to_string((i / 2) % 90 + 1);
            }
    return "[{\"id\":1,\"shapePos\":[" + cells + "],\"shapePosColor\":[" + codes + "]}]";
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// The engine, the stage and the level, shared by the benchmarks of one run.
struct Board {
    explicit Board(int blocks = SIDE * SIDE * SIDE) {
        engine::Log::SetQuiet(true);
        engine::RegisterEngineComponents();
        Vudura::RegisterFrameworkComponents();
        game::RegisterGameComponents();
        engine::Screen::Set(540, 960);
        engine = std::make_unique<engine::Engine>();
        game::DynamicData::Ins().LoadFromText(CubeLevel(blocks), "bench cube");
        stage = game::BoardStage::Build();
        engine->Step(DT);
    }
    void CheckLevel() { Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHECK_LEVEL, {Vudura::Object(1)}); }
    void Settle() { engine->StepSeconds(1.6f, DT); }

    std::unique_ptr<engine::Engine> engine;
    game::BoardStage stage;
};

// Every benchmark starts from a clean process state and a board of its own.
std::unique_ptr<Board> Fresh(int blocks = SIDE * SIDE * SIDE) {
    Vudura::SingletonRegistry::ResetAllForTesting();
    return std::make_unique<Board>(blocks);
}

// "CHECK_LEVEL" of the 1,000-block level with the pool warm (as from the second level on):
// every block given back, taken again and set up.
void BM_CheckLevel1000(benchmark::State& state) {
    auto board = Fresh();
    Board& b = *board;
    b.CheckLevel();
    b.Settle();
    for (auto _ : state) {
        b.CheckLevel();
        state.PauseTiming();
        b.engine->Step(DT);
        state.ResumeTiming();
    }
    state.counters["blocks"] = double(b.stage.cardMgr->List_AllCard.size());
}
BENCHMARK(BM_CheckLevel1000)->Unit(benchmark::kMillisecond);

// The first "CHECK_LEVEL": the pool makes every block, the first from its template and the rest
// cloned from it. The time per block should not grow with the board (BM_CheckLevelCold/500 to
// /4000).
void BM_CheckLevelCold(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto board = Fresh(blocks);
        state.ResumeTiming();
        board->CheckLevel();
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CheckLevelCold)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A tap's pick: the ray from the camera through a block on screen, the nearest collider, its
// block and the checks the controller makes. The second variant turns the board a little
// before each pick, so every collider has moved since the last cast.
void Pick(benchmark::State& state, bool turnEachTime, int blocks = SIDE * SIDE * SIDE) {
    auto board = Fresh(blocks);
    Board& b = *board;
    b.CheckLevel();
    b.Settle();
    game::Card3D* target = nullptr;
    std::optional<glm::vec2> at;
    for (const auto& entry : b.stage.cardMgr->List_AllCard) {
        target = b.stage.cardMgr->CardOf(entry.Get());
        if ((at = game::BoardAutoPlayer::PickPoint(*target))) break;
    }
    engine::Camera* camera = engine::Camera::main();
    int picked = 0;
    float turn = 1e-4f;
    for (auto _ : state) {
        // To and fro, so the block stays under the point however many picks the run makes.
        if (turnEachTime) b.stage.gameArea->transform()->Rotate({0.0f, 1.0f, 0.0f}, turn = -turn, engine::Space::World);
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(camera->ScreenPointToRay(*at), hit) && hit.gameObject->CompareTag("Card3D")) {
            auto* card = hit.gameObject->GetComponentInParent<game::Card3D>();
            picked += card && card->IfCanSelect && !game::DynamicData::Ins().bIsRearranging;
        }
        benchmark::DoNotOptimize(picked);
    }
    state.counters["hit"] = picked == int(state.iterations()) ? 1 : 0;
}
void BM_Pick1000(benchmark::State& state) { Pick(state, false); }
void BM_Pick1000AfterTurn(benchmark::State& state) { Pick(state, true); }
void BM_Pick4000AfterTurn(benchmark::State& state) { Pick(state, true, 4000); }
BENCHMARK(BM_Pick1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pick1000AfterTurn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pick4000AfterTurn)->Unit(benchmark::kMicrosecond);

// One frame with a 1,000-block board while the player drags it round (no drawing: headless).
void BM_BoardFrame1000Dragging(benchmark::State& state) {
    auto board = Fresh();
    Board& b = *board;
    b.CheckLevel();
    b.Settle();
    glm::vec2 at(270.0f, 480.0f);
    engine::InputInjector::PointerDown(at);
    b.engine->Step(DT);
    float step = 3.0f;
    const glm::quat start = b.stage.gameArea->transform()->rotation();
    for (auto _ : state) {
        at.x += step;
        if (at.x > 500.0f || at.x < 40.0f) step = -step;
        engine::InputInjector::PointerMove(at);
        b.engine->Step(DT);
    }
    // Proof that the frames did turn the board.
    state.counters["turned"] = 1.0 - std::abs(glm::dot(start, b.stage.gameArea->transform()->rotation()));
    engine::InputInjector::PointerUp(at);
    b.engine->StepFrames(2, DT);
}
BENCHMARK(BM_BoardFrame1000Dragging)->Unit(benchmark::kMicrosecond);

// A frame of the board at rest, one block selected and shaking.
void BM_BoardFrame1000Idle(benchmark::State& state) {
    auto board = Fresh();
    Board& b = *board;
    b.CheckLevel();
    b.Settle();
    for (const auto& entry : b.stage.cardMgr->List_AllCard)
        if (auto at = game::BoardAutoPlayer::PickPoint(*b.stage.cardMgr->CardOf(entry.Get()))) {
            engine::InputInjector::Tap(*at);
            b.engine->StepFrames(3, DT);
            break;
        }
    state.counters["selected"] = b.stage.control->FirstSelected() ? 1 : 0;
    for (auto _ : state) b.engine->Step(DT);
}
BENCHMARK(BM_BoardFrame1000Idle)->Unit(benchmark::kMicrosecond);

// What a 1,000-block board adds to the heap: the blocks, their components and the level's
// bookkeeping, measured around the first build.
void BM_BoardMemory1000(benchmark::State& state) {
    for (auto _ : state) {
        auto board = Fresh();
        board->Settle();
        const std::size_t before = HeapInUse();
        board->CheckLevel();
        board->Settle();
        const std::size_t after = HeapInUse();
        state.counters["MB"] = double(after - before) / (1024.0 * 1024.0);
        state.counters["blocks"] = double(board->stage.cardMgr->List_AllCard.size());
    }
}
BENCHMARK(BM_BoardMemory1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
