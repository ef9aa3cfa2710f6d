/*
 * Checks how a Sequence lays tweens, intervals and callbacks on one timeline and plays it through
 * loops, easing, delay, nesting, restart and kill. Tests build a sequence, step an engine to
 * chosen times and compare the fixture's floats and the names collected in marks with a timeline
 * worked out by hand. Some run the same sequence with both small and very large frames, because
 * the order and number of callbacks must not depend on frame length. A sequence has to be filled
 * before its first step; later additions are refused with a warning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class TweenSequenceTest : public ::testing::Test {
protected:
    // A linear 0 -> end tween of one of the test's floats.
    Tween Linear(float& value, float end, float duration) {
        // Both lambdas hold a reference to the float, so it must outlive the tween; the tests pass
        // fixture members.
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { marks.push_back(name); };
    }
    // Steps the engine to an absolute time in steps of 1/64 s (exact in binary).
    void StepTo(float time) {
        // The half step of slack keeps rounding in the requested time from adding or losing a
        // frame. StepTo(0.5) takes 32 steps from zero; a time already reached takes none.
        while (now + 1.0f / 128 < time) {
            engine.Step(1.0f / 64);
            now += 1.0f / 64;
        }
    }

    Engine engine;
    // Advanced by StepTo alone. After a direct engine.Step it lags behind the engine, so a later
    // StepTo would overshoot.
    float now = 0.0f;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    std::vector<std::string> marks;
};

struct Sample {
    float time, a, b, c, d;
};

}  // namespace

TEST_F(TweenSequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
    Sequence seq = Tweens::NewSequence();
    // Join starts with the last appended tween, and Insert uses an absolute time without moving
    // the end. So a runs 0 to 1, b 0 to 0.5, c 1.5 to 2.5 after the gap, and d 0.25 to 0.75, which
    // makes 2.5 s in all.
    seq.Append(Linear(a, 1.0f, 1.0f))
        .Join(Linear(b, 1.0f, 0.5f))
        .AppendInterval(0.5f)
        .Append(Linear(c, 1.0f, 1.0f))
        .Insert(0.25f, Linear(d, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    const Sample samples[] = {
        {0.25f, 0.25f, 0.5f, 0.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 0.0f, 0.5f}, {1.25f, 1.0f, 1.0f, 0.0f, 1.0f},
        {2.0f, 1.0f, 1.0f, 0.5f, 1.0f},   {2.5f, 1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const Sample& s : samples) {
        StepTo(s.time);
        SCOPED_TRACE(s.time);
        EXPECT_NEAR(a, s.a, 1e-4f);
        EXPECT_NEAR(b, s.b, 1e-4f);
        EXPECT_NEAR(c, s.c, 1e-4f);
        EXPECT_NEAR(d, s.d, 1e-4f);
    }
    // A finished sequence is killed by default, so the handle goes inactive.
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, PrependIntervalPushesEverythingLater) {
    Sequence seq = Tweens::NewSequence();
    // Everything already placed moves by 0.5: a now runs from 0.5 to 1.5 and the callback sits at
    // 1.5.
    seq.Append(Linear(a, 1.0f, 1.0f)).AppendCallback(Mark("end")).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    StepTo(0.5f);
    EXPECT_EQ(a, 0.0f);
    StepTo(1.0f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    StepTo(1.25f);
    EXPECT_TRUE(marks.empty());
    StepTo(1.5f);
    EXPECT_EQ(marks, std::vector<std::string>{"end"});
}

TEST_F(TweenSequenceTest, CallbacksFireOnceAtTheirTimeEvenWhenAFrameJumpsPastThem) {
    for (float frame : {1.0f / 64, 5.0f}) {
        SCOPED_TRACE(frame);
        // Each frame length gets a fresh engine. Only this one is stepped; the fixture's engine
        // stands still.
        Engine local;
        marks.clear();
        Sequence seq = Tweens::NewSequence();
        seq.InsertCallback(0.0f, Mark("start"))
            .Append(Linear(a, 1.0f, 1.0f))
            .InsertCallback(0.5f, Mark("half"))
            .AppendCallback(Mark("end"))
            .OnComplete(Mark("complete"));
        // About 64 small steps or a single large one should do. The limit of 400 makes a sequence
        // that never ends fail instead of hanging.
        for (int i = 0; i < 400 && seq.IsActive(); ++i) local.Step(frame);
        // Callbacks run in timeline order, not in the order they were added, and OnComplete comes
        // after a callback placed at the very end.
        EXPECT_EQ(marks, (std::vector<std::string>{"start", "half", "end", "complete"}));
    }
}

TEST_F(TweenSequenceTest, ACallbackFiresOnTheFrameThatReachesItsTime) {
    Sequence seq = Tweens::NewSequence();
    seq.AppendInterval(1.0f).InsertCallback(0.5f, Mark("half"));
    StepTo(0.5f - 1.0f / 64);
    EXPECT_TRUE(marks.empty());
    StepTo(0.5f);
    EXPECT_EQ(marks.size(), 1u);
}

TEST_F(TweenSequenceTest, TweensReadTheirStartWhenTheSequenceReachesThem) {
    Sequence seq = Tweens::NewSequence();
    // Each start value is read only when its tween's turn comes. The second therefore runs 5 to
    // 10, giving 7.5 at 1.5 s, and the relative one adds 2 to 10.
    seq.Append(Linear(a, 5.0f, 1.0f)).Append(Linear(a, 10.0f, 1.0f)).Append(Linear(a, 2.0f, 1.0f).SetRelative());
    StepTo(1.5f);
    EXPECT_NEAR(a, 7.5f, 1e-4f);
    StepTo(3.0f);
    EXPECT_NEAR(a, 12.0f, 1e-4f);
}

TEST_F(TweenSequenceTest, RestartLoopsReplayFromTheStartWithCallbacksOncePerPass) {
    // A 10 s frame swallows all three one-second passes at once, yet each pass must still report
    // its callback and its step.
    for (float frame : {1.0f / 64, 10.0f}) {
        SCOPED_TRACE(frame);
        Engine local;
        marks.clear();
        // The last frame length left a at 1, and the tween reads its start from it.
        a = 0.0f;
        int passes = 0;
        Sequence seq = Tweens::NewSequence();
        seq.Append(Linear(a, 1.0f, 1.0f)).InsertCallback(0.5f, Mark("half"));
        seq.SetLoops(3).OnStepComplete([&] { ++passes; });
        for (int i = 0; i < 400 && seq.IsActive(); ++i) local.Step(frame);
        EXPECT_EQ(marks, (std::vector<std::string>(3, "half")));
        EXPECT_EQ(passes, 3);
        EXPECT_EQ(a, 1.0f);
    }
}

TEST_F(TweenSequenceTest, RestartLoopPutsChildrenBackAtTheirStart) {
    Sequence seq = Tweens::NewSequence();
    seq.Append(Linear(a, 1.0f, 1.0f)).Append(Linear(b, 1.0f, 1.0f));
    seq.SetLoops(2);
    // One pass takes 2 s, so this is 0.25 s into the second. By then b must have been put back to
    // 0, though its own tween has not come round again.
    StepTo(2.25f);
    EXPECT_NEAR(a, 0.25f, 1e-4f);
    EXPECT_EQ(b, 0.0f);
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Sequence seq = Tweens::NewSequence();
    seq.Append(Linear(a, 1.0f, 1.0f))
        .Append(Linear(b, 1.0f, 1.0f))
        .InsertCallback(0.5f, Mark("half"))
        .AppendCallback(Mark("end"));
    seq.SetLoops(2, LoopType::Yoyo);
    StepTo(1.5f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    StepTo(2.5f);  // half a second into the way back
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    // The timeline has come back to 1.5 s, still after the span of a, so a keeps its end value
    // exactly.
    EXPECT_EQ(a, 1.0f);
    // 1.25 s into the way back puts the timeline at 0.75 s: a is part way down and b is fully
    // undone.
    StepTo(3.25f);
    EXPECT_NEAR(a, 0.75f, 1e-4f);
    EXPECT_EQ(b, 0.0f);
    StepTo(4.0f);
    EXPECT_EQ(a, 0.0f);
    // "half" on each pass; "end" once, at the turn.
    EXPECT_EQ(marks, (std::vector<std::string>{"half", "end", "half"}));
}

TEST_F(TweenSequenceTest, EasingTheSequenceEasesItsWholeTimeline) {
    Sequence seq = Tweens::NewSequence();
    seq.Append(Linear(a, 1.0f, 1.0f)).Append(Linear(b, 1.0f, 1.0f));
    // The ease bends the time of the whole timeline; the children stay linear within it.
    seq.SetEase(Ease::InQuad);
    StepTo(1.0f);  // timeline at 2 * 0.5^2 = 0.5 s
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 0.0f);
}

TEST_F(TweenSequenceTest, DelayAndCompleteApplyToTheWhole) {
    Sequence seq = Tweens::NewSequence();
    seq.Append(Linear(a, 1.0f, 1.0f)).AppendCallback(Mark("end")).Append(Linear(b, 2.0f, 1.0f));
    seq.SetDelay(0.5f).OnComplete(Mark("complete"));
    StepTo(0.5f);
    EXPECT_EQ(a, 0.0f);
    // Completing jumps to the end but still passes over the timeline, so "end" fires before
    // "complete" and both floats take their final values.
    seq.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(marks, (std::vector<std::string>{"end", "complete"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, NestedSequencesKeepTheirOwnTimeline) {
    Sequence inner = Tweens::NewSequence();
    inner.Append(Linear(a, 1.0f, 0.5f)).Append(Linear(b, 1.0f, 0.5f));
    Sequence outer = Tweens::NewSequence();
    // Join lines c up with the start of inner, at 1 s. At 1.25 s inner is 0.25 s into its own
    // timeline, half way through a.
    outer.AppendInterval(1.0f).Append(inner).Join(Linear(c, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    StepTo(1.25f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_NEAR(c, 0.25f, 1e-4f);
    StepTo(1.75f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
}

TEST_F(TweenSequenceTest, TheSequenceOwnsWhatIsAddedToIt) {
    Tween child = Linear(a, 1.0f, 1.0f);
    Sequence seq = Tweens::NewSequence();
    seq.Append(child);
    engine.Step(0.25f);
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(child.IsPlaying());
    {
        ScopedLogCapture log;
        child.Kill();  // driven by the sequence: refused
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "inside a sequence"));
    }
    seq.Pause();
    // The child has no playing state of its own here: pausing or killing the sequence shows
    // through the child's handle.
    EXPECT_FALSE(child.IsPlaying());
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    engine.Step(1.0f);
    EXPECT_NEAR(a, 0.25f, 1e-4f);
}

TEST_F(TweenSequenceTest, StartedTweensAndStartedSequencesCannotBeAddedTo) {
    Tween running = Linear(a, 1.0f, 1.0f);
    Sequence seq = Tweens::NewSequence();
    seq.AppendInterval(1.0f);
    // This step starts both running and seq, which is what makes the two additions below illegal.
    engine.Step(0.25f);
    ScopedLogCapture log;
    Sequence other = Tweens::NewSequence();
    other.Append(running);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already started"));
    seq.Append(Linear(b, 1.0f, 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "once it has started"));
    // The refused tween must leave the timeline as it was.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
}

TEST_F(TweenSequenceTest, RestartingAKeptSequencePutsEveryChildBack) {
    Sequence seq = Tweens::NewSequence();
    seq.Append(Linear(a, 1.0f, 1.0f)).Append(Linear(b, 1.0f, 1.0f));
    // Without this the sequence would be killed at 2 s and there would be nothing left to restart.
    seq.SetAutoKill(false);
    StepTo(3.0f);
    EXPECT_EQ(b, 1.0f);
    seq.Restart();
    // Restart writes the start values at once, without waiting for the next step.
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    engine.Step(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
}

TEST_F(TweenSequenceTest, ACallbackThatKillsItsSequenceEndsThePassThere) {
    Sequence seq = Tweens::NewSequence();
    seq.AppendInterval(0.5f)
        .AppendCallback([&] {
            marks.push_back("kill");
            seq.Kill();
        })
        .AppendCallback(Mark("after"))
        .Append(Linear(a, 1.0f, 1.0f))
        .OnComplete(Mark("complete"));
    // One frame covers the whole timeline. The kill at 0.5 s must stop the pass at once, even
    // before "after", which sits at the same time.
    engine.Step(5.0f);
    EXPECT_EQ(marks, std::vector<std::string>{"kill"});
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(seq.IsActive());
}
