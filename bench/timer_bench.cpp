// Frame cost of the timer service: the whole headless engine frame with many live timers that are
// not yet due. The service examines at most 500 timers a frame, so the cost should stay flat as
// the count grows; the 0-timer run is the engine's own frame for comparison.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "framework/messaging/Singleton.h"
#include "framework/timing/TimerCountHelper.h"

namespace {

using Vudura::TimerCountHelper;

constexpr float FRAME = 1.0f / 60.0f;
// Far beyond any run's game time, so no timer falls due while it is measured.
constexpr float FAR_AWAY = 1.0e8f;

void BM_FrameWithLiveTimers(benchmark::State& state) {
    Vudura::SingletonRegistry::ResetAllForTesting();
    {
        engine::Engine engine;
        const int timers = static_cast<int>(state.range(0));
        // Repeating ones, like the level clock's tick, each with its own handle-less callback.
        for (int i = 0; i < timers; ++i) TimerCountHelper::In(FAR_AWAY + static_cast<float>(i), [] {}, 0);
        engine.StepFrames(2, FRAME);  // the host starts and the first pass begins

        for (auto _ : state) engine.Step(FRAME);

        state.counters["timers"] = static_cast<double>(TimerCountHelper::EditorGetStats().Active);
    }
    Vudura::SingletonRegistry::ResetAllForTesting();
}
BENCHMARK(BM_FrameWithLiveTimers)->Arg(0)->Arg(500)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Steady state of short one-shots: each frame one timer fires and one is scheduled, on top of
// 10,000 live ones; the fired event is reused, so nothing is allocated.
void BM_FrameScheduleAndFire(benchmark::State& state) {
    Vudura::SingletonRegistry::ResetAllForTesting();
    {
        engine::Engine engine;
        for (int i = 0; i < 10000; ++i) TimerCountHelper::In(FAR_AWAY, [] {}, 0);
        engine.StepFrames(2, FRAME);
        for (auto _ : state) {
            TimerCountHelper::In(0.0f, [] {});
            engine.Step(FRAME);
        }
    }
    Vudura::SingletonRegistry::ResetAllForTesting();
}
BENCHMARK(BM_FrameScheduleAndFire)->Unit(benchmark::kMicrosecond);

}  // namespace
