// Picking cost on a large board: a ray from the camera through the pointer against 1,000 (or
// 4,096) block colliders under a turned and scaled game area, as a tap on the board does once per
// frame. The argument is the side of the cube of blocks.
//   ./build/bench/physics_bench
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

struct Board {
    GameObject* area = nullptr;
    Camera* camera = nullptr;
    std::vector<Ray> rays;
};

Board MakeBoard(int side) {
    Screen::Set(540, 960);
    Board board;
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    board.camera = cameraObject->AddComponent<Camera>();
    cameraObject->transform()->SetPosition({0, 0, -40});

    board.area = GameObject::Create("GameArea");
    board.area->transform()->SetEulerAngles({20, 35, 0});
    board.area->transform()->SetLocalScale({0.9f, 0.9f, 0.9f});
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            for (int z = 0; z < side; ++z) {
                GameObject* block = GameObject::Create("Block", board.area);
                block->transform()->SetLocalPosition(glm::vec3(x, y, z) * 1.1f - glm::vec3(side * 0.55f));
                // The collider sits on a child body, as on the real blocks.
                GameObject* body = GameObject::Create("Body", block);
                body->AddComponent<BoxCollider>();
            }

    // Taps aimed at points inside the board's volume: nearly every ray crosses it, most hit a
    // block, and the nearest-hit search has real work to do.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> inside(-side * 0.55f, side * 0.55f);
    for (int i = 0; i < 256; ++i) {
        const glm::vec3 target = board.area->transform()->TransformPoint({inside(random), inside(random), inside(random)});
        const glm::vec3 pixel = board.camera->WorldToScreenPoint(target);
        board.rays.push_back(board.camera->ScreenPointToRay({pixel.x, pixel.y}));
    }
    return board;
}

void BM_RaycastBoard(benchmark::State& state) {
    Engine engine;
    const int side = static_cast<int>(state.range(0));
    Board board = MakeBoard(side);
    RaycastHit hit;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += Physics::Raycast(board.rays[i++ & 255], hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["colliders"] = side * side * side;
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastBoard)->Arg(10)->Arg(16);

// The board turned since the last cast (a drag is under way): every collider's cached box is
// rebuilt first.
void BM_RaycastTurningBoard(benchmark::State& state) {
    Engine engine;
    Board board = MakeBoard(static_cast<int>(state.range(0)));
    RaycastHit hit;
    size_t i = 0;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.5f;
        board.area->transform()->SetEulerAngles({20, angle, 0});
        benchmark::DoNotOptimize(Physics::Raycast(board.rays[i++ & 255], hit));
    }
}
BENCHMARK(BM_RaycastTurningBoard)->Arg(10)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_RaycastAllBoard(benchmark::State& state) {
    Engine engine;
    Board board = MakeBoard(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::RaycastAll(board.rays[i++ & 255]));
}
BENCHMARK(BM_RaycastAllBoard)->Arg(10)->Arg(16);

// One fixed step with every block of a cleared board falling at once.
void BM_StepFallingBodies(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Body");
        go->transform()->SetPosition({static_cast<float>(i % 32), 0.0f, static_cast<float>(i / 32)});
        go->AddComponent<Rigidbody>();
    }
    // No camera and a floor far away: nobody falls asleep during the run.
    Physics::SetSleepBelowY(-1e30f);
    PhysicsWorld& world = engine.GetService<PhysicsWorld>();
    for (auto _ : state) world.StepOnce();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepFallingBodies)->Arg(100)->Arg(1000);

}  // namespace
