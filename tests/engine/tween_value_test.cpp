/*
 * Tests tweens of plain values: a getter and a setter hand a variable to Tweens, the engine is
 * stepped by hand, and the value, the handle's state and the callback counts are compared with
 * worked-out results. The fixture keeps one float and a counter per callback, shared by the tweens
 * a test starts. Steps are in seconds, so an expected value follows from the time stepped, the
 * ease and the loop type; a tween given no ease gets the default, which slows towards the end.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class TweenValueTest : public ::testing::Test {
protected:
    Tween FloatTo(float end, float duration) {
        return Tweens::To([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }

    Engine engine;
    float x = 0.0f;
    int starts = 0, updates = 0, stepCompletes = 0, completes = 0, kills = 0;

    // Hangs a counter on each callback and returns the tween, so that a test can go on chaining. A
    // callback set again afterwards replaces the counter, so the new one has to count for itself.
    // The counters add up over several tweens.
    Tween& Count(Tween& t) {
        return t.OnStart([this] { ++starts; })
            .OnUpdate([this] { ++updates; })
            .OnStepComplete([this] { ++stepCompletes; })
            .OnComplete([this] { ++completes; })
            .OnKill([this] { ++kills; });
    }
};

}  // namespace

TEST_F(TweenValueTest, RunsToTheEndValueEasedOutQuadByDefaultAndIsKilledWhenDone) {
    Tween t = FloatTo(10.0f, 1.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, so 7.5 of 10.
    engine.Step(0.5f);
    EXPECT_NEAR(x, 7.5f, 1e-5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    engine.Step(0.5f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenValueTest, EveryValueTypeInterpolates) {
    glm::vec2 v2(0.0f);
    glm::vec3 v3(1.0f);
    glm::vec4 v4(0.0f, 0.0f, 0.0f, 1.0f);
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    Tweens::To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2.0f, 4.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](glm::vec3 v) { v3 = v; }, glm::vec3(3.0f, -1.0f, 1.0f), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::Color([&] { return v4; }, [&](glm::vec4 v) { v4 = v; }, glm::vec4(1.0f, 0.5f, 0.0f, 0.0f), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return q; }, [&](glm::quat v) { q = v; }, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)),
               1.0f)
        .SetEase(Ease::Linear);
    // Half way, v3 has gone from (1, 1, 1) towards (3, -1, 1) and is at (2, 0, 1); the quaternion
    // has turned 45 of its 90 degrees about y.
    engine.Step(0.5f);
    EXPECT_NEAR(v2.x, 1.0f, 1e-5f);
    EXPECT_NEAR(v2.y, 2.0f, 1e-5f);
    EXPECT_NEAR(v3.x, 2.0f, 1e-5f);
    EXPECT_NEAR(v3.y, 0.0f, 1e-5f);
    EXPECT_NEAR(v3.z, 1.0f, 1e-5f);
    EXPECT_NEAR(v4.r, 0.5f, 1e-5f);
    EXPECT_NEAR(v4.g, 0.25f, 1e-5f);
    EXPECT_NEAR(v4.a, 0.5f, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-3f);
    EXPECT_NEAR(glm::axis(q).y, 1.0f, 1e-4f);
}

TEST_F(TweenValueTest, FadeChangesOnlyAlphaAndLeavesOtherChannelsFree) {
    glm::vec4 colour(1.0f, 0.0f, 0.0f, 1.0f);
    Tweens::Fade([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    engine.Step(0.5f);
    // The setter takes a whole colour, so the tween must read the current one before each write; a
    // colour kept from the start would put green back to 0.
    colour.g = 0.7f;  // someone else changes the colour meanwhile
    engine.Step(0.25f);
    EXPECT_NEAR(colour.a, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(colour.r, 1.0f);
    EXPECT_FLOAT_EQ(colour.g, 0.7f);
}

TEST_F(TweenValueTest, FromStartsAtTheGivenValueAndReturnsToTheCurrentOne) {
    x = 5.0f;
    // The given 10 becomes the start and the current 5 the end, so half way is 7.5.
    FloatTo(10.0f, 1.0f).From().SetEase(Ease::Linear);
    EXPECT_EQ(x, 10.0f);  // jumps at once, before any step
    engine.Step(0.5f);
    EXPECT_NEAR(x, 7.5f, 1e-5f);
    engine.Step(0.5f);
    EXPECT_EQ(x, 5.0f);

    // With true the start is relative: 5 + 2 = 7.
    FloatTo(2.0f, 1.0f).From(true);
    EXPECT_EQ(x, 7.0f);
    engine.Step(1.0f);
    EXPECT_EQ(x, 5.0f);
}

TEST_F(TweenValueTest, RelativeEndCountsFromTheValueWhenTheDelayEnds) {
    x = 5.0f;
    FloatTo(3.0f, 1.0f).SetRelative().SetDelay(0.5f);
    engine.Step(0.25f);
    EXPECT_EQ(x, 5.0f);
    x = 100.0f;  // moved during the delay: the tween starts from here
    engine.Step(0.25f);
    engine.Step(1.0f);
    // 100 + 3; a start read when the tween was made would give 8.
    EXPECT_EQ(x, 103.0f);
}

TEST_F(TweenValueTest, DelayHoldsTheStartAndCallbacksUntilItPasses) {
    x = 1.0f;
    Tween t = FloatTo(2.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Count(t);
    engine.Step(0.25f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(updates, 0);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
    // 0.75 s have passed, 0.5 of them delay, so the tween is a quarter in: 1 + 0.25 * 1 = 1.25.
    // Neither Elapsed nor Duration counts the delay.
    engine.Step(0.5f);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(x, 1.25f, 1e-5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
}

TEST_F(TweenValueTest, OneHugeStepCompletesOnceWithEveryCallback) {
    Tween t = FloatTo(4.0f, 1.0f);
    Count(t);
    // The 4 s left over must not run anything twice, and the kill comes within the same step.
    engine.Step(5.0f);
    EXPECT_EQ(x, 4.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stepCompletes, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    engine.Step(5.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenValueTest, ZeroDurationSetsTheValueOnTheFirstStep) {
    Tween t = FloatTo(3.0f, 0.0f);
    Count(t);
    EXPECT_EQ(x, 0.0f);
    engine.Step(1.0f / 64);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(completes, 1);
}

namespace {

// One way of looping, with checks along the way. Sample times count from the start and must rise,
// as the test steps by the difference between neighbours; end is the value after the last loop.
struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    std::vector<std::pair<float, float>> samples;  // (time, value) for 0 -> 10 over 1 s, linear
    float end;
};

// Yoyo runs every second pass backwards: 1.25 s is 0.25 into the way back, so 10 - 2.5 = 7.5, and
// an even number of loops ends at 0, an odd one at 10. Incremental starts each loop where the last
// ended: 1.5 s gives 10 + 5 = 15, and three loops give 30.
const LoopCase kLoopCases[] = {
    {"restart", LoopType::Restart, 3, {{0.25f, 2.5f}, {1.25f, 2.5f}, {2.5f, 5.0f}}, 10.0f},
    {"yoyo", LoopType::Yoyo, 2, {{0.25f, 2.5f}, {1.25f, 7.5f}, {1.75f, 2.5f}}, 0.0f},
    {"yoyo odd", LoopType::Yoyo, 3, {{1.5f, 5.0f}, {2.25f, 2.5f}}, 10.0f},
    {"incremental", LoopType::Incremental, 3, {{0.5f, 5.0f}, {1.5f, 15.0f}, {2.25f, 22.5f}}, 30.0f},
};

}  // namespace

TEST_F(TweenValueTest, LoopTypesRepeatTheirWay) {
    for (const LoopCase& c : kLoopCases) {
        SCOPED_TRACE(c.name);
        Engine local;  // a clean clock per case
        float v = 0.0f;
        int steps = 0;
        Tweens::To([&] { return v; }, [&](float f) { v = f; }, 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; });
        float now = 0.0f;
        for (const auto& [time, value] : c.samples) {
            local.Step(time - now);
            now = time;
            EXPECT_NEAR(v, value, 1e-4f) << "at " << time;
        }
        // As long as all loops together, so it reaches the end from whatever sample came last; the
        // excess changes nothing.
        local.Step(static_cast<float>(c.loops));
        EXPECT_NEAR(v, c.end, 1e-4f);
        EXPECT_EQ(steps, c.loops);
    }
}

TEST_F(TweenValueTest, AFrameSpanningSeveralLoopsCountsEachLoop) {
    std::vector<float> atStepEnd;
    Tween t = FloatTo(1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(5);
    Count(t).OnStepComplete([&] {
        ++stepCompletes;
        atStepEnd.push_back(x);
    });
    // 0.35 s holds three loops of 0.1 s and half of a fourth, so x lands on 0.5 after passing
    // three loop ends on the way.
    engine.Step(0.35f);
    EXPECT_EQ(stepCompletes, 3);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_EQ(t.CompletedLoops(), 3);
    // Each loop's end is seen by its callback, not the landing value.
    for (float v : atStepEnd) EXPECT_FLOAT_EQ(v, 1.0f);
    engine.Step(1.0f);
    EXPECT_EQ(stepCompletes, 5);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenValueTest, EndlessLoopsNeverCompleteAndIgnoreComplete) {
    Tween t = FloatTo(1.0f, 0.1f).SetLoops(-1);
    Count(t);
    // Ten full loops and half of one; the half keeps rounding in 1.05 / 0.1 from changing the
    // count.
    engine.Step(1.05f);
    EXPECT_EQ(stepCompletes, 10);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(std::isinf(t.Duration()));
    t.Complete();
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenValueTest, TimeScaleZeroStopsScaledTweensButNotUnscaledOnes) {
    float y = 0.0f;
    FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    // Step takes unscaled seconds. At scale 0 only the tween with SetUpdate(true) moves; at 0.5
    // the next half second is worth 0.25 s to the other tween and still 0.5 s to this one.
    engine.Step(0.5f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_NEAR(y, 0.5f, 1e-5f);
    Time::SetTimeScale(0.5f);
    engine.Step(0.5f);
    EXPECT_NEAR(x, 0.25f, 1e-5f);
    EXPECT_NEAR(y, 1.0f, 1e-5f);
}

TEST_F(TweenValueTest, PauseHoldsAndPlayGoesOn) {
    Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    engine.Step(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    engine.Step(0.5f);
    EXPECT_NEAR(x, 0.25f, 1e-5f);
    t.Play();
    // The half second spent paused is not made up: 0.25 + 0.5 = 0.75.
    engine.Step(0.5f);
    EXPECT_NEAR(x, 0.75f, 1e-5f);
}

TEST_F(TweenValueTest, RewindAndRestartReplayAKeptTween) {
    x = 2.0f;
    // Without auto-kill the finished tween stays active, so its handle can still rewind and
    // restart it.
    Tween t = FloatTo(4.0f, 1.0f).SetAutoKill(false).SetEase(Ease::Linear);
    Count(t);
    engine.Step(2.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());

    t.Rewind();
    EXPECT_EQ(x, 2.0f);
    EXPECT_FALSE(t.IsComplete());
    engine.Step(0.5f);
    EXPECT_EQ(x, 2.0f);  // rewound tweens wait, paused

    t.Restart();
    engine.Step(0.5f);
    EXPECT_NEAR(x, 3.0f, 1e-5f);
    engine.Step(0.5f);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(starts, 1);  // a tween starts once in its life
}

TEST_F(TweenValueTest, CompleteJumpsToTheEndThroughItsCallbacks) {
    Tween t = FloatTo(4.0f, 1.0f).SetLoops(3, LoopType::Yoyo);
    Count(t);
    // No step has run yet: the call itself has to report each of the three passes, then complete
    // and kill the tween.
    t.Complete();
    EXPECT_EQ(x, 4.0f);  // three yoyo passes end at the far end
    EXPECT_EQ(stepCompletes, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenValueTest, KillStopsWhereItIsUnlessAskedToComplete) {
    Tween a = FloatTo(4.0f, 1.0f).SetEase(Ease::Linear);
    Count(a);
    engine.Step(0.25f);
    a.Kill();
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
    engine.Step(1.0f);
    EXPECT_EQ(x, 1.0f);

    Tween b = FloatTo(8.0f, 1.0f);
    Count(b);
    b.Kill(true);
    EXPECT_EQ(x, 8.0f);
    EXPECT_EQ(completes, 1);
    // One kill from a and one from b, as both share the counters.
    EXPECT_EQ(kills, 2);
}

TEST_F(TweenValueTest, AnOldHandleNeverReachesTheTweenThatReusedItsSlot) {
    Tween old = FloatTo(1.0f, 0.1f);
    engine.Step(0.5f);
    ASSERT_FALSE(old.IsActive());
    float y = 0.0f;
    Tween fresh = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // If the slot were not reused, the checks below would show nothing about stale handles.
    ASSERT_EQ(old.Id().slot, fresh.Id().slot);  // the slot was recycled
    old.Kill();
    old.Pause();
    old.SetDelay(3.0f).OnComplete([] { FAIL() << "stale handle reached a new tween"; });
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    engine.Step(1.0f);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(TweenValueTest, AHandleOutlivingItsEngineIsHarmless) {
    Tween kept;
    {
        Engine other;
        float v = 0.0f;
        kept = Tweens::To([&] { return v; }, [&](float f) { v = f; }, 1.0f, 1.0f);
        ASSERT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    kept.Kill();
    kept.SetEase(Ease::InQuad);
}

TEST_F(TweenValueTest, CallbacksMayKillOrChainTweens) {
    Tween t = FloatTo(1.0f, 1.0f);
    // The tween is killed from inside its own update, while the manager is stepping it. It must
    // neither complete in that step nor be updated in the next.
    Count(t).OnUpdate([&] {
        ++updates;
        t.Kill();
    });
    engine.Step(0.5f);
    engine.Step(1.0f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);

    float y = 0.0f;
    FloatTo(2.0f, 0.5f).OnComplete([&] { Tweens::To([&] { return y; }, [&](float v) { y = v; }, 5.0f, 0.5f); });
    engine.Step(0.5f);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 0.0f);  // the chained tween steps from the next frame on
    engine.Step(0.5f);
    EXPECT_EQ(y, 5.0f);
}

TEST_F(TweenValueTest, SettingsThatReshapeTheTimelineAreRefusedOnceStarted) {
    Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    engine.Step(0.25f);
    ScopedLogCapture log;
    t.SetDelay(5.0f).SetLoops(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SetDelay ignored on a tween that has started"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SetLoops ignored on a tween that has started"));
    // This brings the tween to 1 s, its original end. Had the three loops been taken, it would
    // still be active.
    engine.Step(0.75f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenValueTest, CustomCurveShapesTheProgress) {
    FloatTo(10.0f, 1.0f).SetEase([](float t) { return t * t * t; });
    // 0.5 cubed is 0.125, so x is at 1.25 of 10.
    engine.Step(0.5f);
    EXPECT_NEAR(x, 1.25f, 1e-5f);
}

TEST_F(TweenValueTest, AThrowingCallbackStopsOnlyItsOwnTween) {
    float y = 0.0f;
    FloatTo(1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("broken screen"); });
    Tween other = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    ScopedLogCapture log;
    engine.Step(0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken screen"));
    // The thrower is gone and just the other tween is left; though started later, it still got its
    // step in the same frame.
    EXPECT_EQ(Tweens::Manager()->ActiveCount(), 1);
    EXPECT_NEAR(y, 0.5f, 1e-5f);
    EXPECT_TRUE(other.IsActive());
}
