// How long one frame's tween step takes with many tweens running. The screens keep a few
// dozen alive; 10,000 is the budget the library is held to (under 1 ms a step).
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void BM_StepFloatTweens(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        engine::Tweens::To([v] { return *v; }, [v](float f) { *v = f; }, 1.0f, 0.5f + 0.001f * static_cast<float>(i % 500))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::TweenManager& tweens = engine.GetService<engine::TweenManager>();
    for (auto _ : state) {
        tweens.Step(FRAME, FRAME);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepFloatTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StepTransformMoves(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Transform* t = engine::GameObject::Create("Block")->transform();
        engine::Tweens::LocalMove(t, glm::vec3(static_cast<float>(i % 7), 1.0f, 2.0f), 0.75f)
            .SetEase(engine::Ease::OutBack)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::TweenManager& tweens = engine.GetService<engine::TweenManager>();
    for (auto _ : state) tweens.Step(FRAME, FRAME);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepTransformMoves)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same through the whole headless frame, as the game runs it.
void BM_FrameWithShakes(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Transform* t = engine::GameObject::Create("Block")->transform();
        engine::Tweens::ShakeRotation(t, 0.2f, 3.0f, 3, 3.0f, false).SetLoops(-1);
    }
    for (auto _ : state) engine.Step(FRAME);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithShakes)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Short tweens made and finished every frame: slot reuse keeps this free of growth.
void BM_ChurnShortTweens(benchmark::State& state) {
    engine::Engine engine;
    std::vector<float> values(1000, 0.0f);
    for (auto _ : state) {
        for (float& v : values)
            engine::Tweens::To([&v] { return v; }, [&v](float f) { v = f; }, 1.0f, 0.05f);
        engine.Step(FRAME);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_ChurnShortTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
