/*
 * Pins down the frame-driven timer scheduler by stepping an engine in fixed frames and comparing
 * the recorded calls with the game time they ran at. Timers are scheduled through static
 * functions, then watched and steered through a Handle, while the editor statistics show how their
 * events are pooled. A timer is called when a frame examines it, not at the moment it falls due,
 * so many expectations depend on the order in which the list is walked. That state is shared, so
 * the fixture resets the singletons around each test.
 */
#include "framework/timing/TimerCountHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "framework/messaging/Singleton.h"
#include "framework/timing/TimerCountHelperBehaviour.h"

namespace {

using engine::LogLevel;
using engine::Time;
using Vudura::Object;
using Vudura::ObjectArray;
using Vudura::TimerCountHelper;
using Handle = TimerCountHelper::Handle;

// A quarter second is exact in binary, so due times compare exactly.
constexpr float DT = 0.25f;

class TimerCountHelperTest : public ::testing::Test {
protected:
    // Members are built before this body and destroyed after the destructor's, so both resets run
    // while the fixture's engine exists.
    TimerCountHelperTest() { Vudura::SingletonRegistry::ResetAllForTesting(); }
    ~TimerCountHelperTest() override { Vudura::SingletonRegistry::ResetAllForTesting(); }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(DT);
    }
    // On return the frame that reaches t has already run, so timers due at t have had their
    // chance. Game time must be moving: with a time scale of 0 this loop would not end.
    void RunUntil(float t) {
        while (Time::time() < t) engine.Step(DT);
    }

    // A callback that records its name and the game time of the call.
    TimerCountHelper::Callback Rec(const std::string& name) {
        // The time is read when the callback runs, not when it is made, and whole numbers print
        // without decimals, as in tick@1.
        return [this, name] { calls.push_back(name + "@" + Object(Time::time()).ToString()); };
    }
    // The counter is held by reference and must outlive the timer that uses it.
    std::function<void()> Count(int& counter) {
        return [&counter] { ++counter; };
    }

    engine::Engine engine;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(TimerCountHelperTest, ZeroDelayBeforeTheFirstFrameStillFires) {
    // Due at game time 0, which must not be mistaken for a cancelled timer.
    Handle h;
    TimerCountHelper::In(0.0f, Rec("now"), &h);
    EXPECT_TRUE(h.Active());
    Frame();
    EXPECT_EQ(calls, (Calls{"now@0.25"}));
    EXPECT_FALSE(h.Active());

    // A cancel through the handle still wins, whatever the due time.
    TimerCountHelper::In(1.0f, Rec("cancelled"), &h);
    h.Cancel();
    // Eight frames carry the time from 0.25 to 2.25, well past the 1.25 at which the cancelled
    // timer was due.
    Frame(8);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TimerCountHelperTest, OneShotFiresOnceAtItsDueTimeAndItsEventIsReused) {
    TimerCountHelper::In(1.5f, Rec("f"));
    // Stops one frame short of the due time, to show that the timer does not fire early.
    RunUntil(1.25f);
    EXPECT_TRUE(calls.empty());
    Frame();
    EXPECT_EQ(calls, Calls{"f@1.5"});
    Frame(8);
    EXPECT_EQ(calls.size(), 1u);

    // A finished one-shot leaves its event in the inactive pool. Created counts allocated events,
    // so it stays at 1 when the next timer takes that event back out.
    TimerCountHelper::Stats stats = TimerCountHelper::EditorGetStats();
    EXPECT_EQ(stats.Active, 0);
    EXPECT_EQ(stats.Inactive, 1);
    EXPECT_EQ(stats.Created, 1);

    TimerCountHelper::In(1.0f, Rec("g"));
    stats = TimerCountHelper::EditorGetStats();
    EXPECT_EQ(stats.Created, 1);
    EXPECT_EQ(stats.Active, 1);
    EXPECT_EQ(stats.Inactive, 0);
}

TEST_F(TimerCountHelperTest, RepeatingTimerPausesKeepingItsDistanceToTheDueTime) {
    Handle h;
    TimerCountHelper::In(0.5f, Rec("tick"), 0, &h);
    RunUntil(1.0f);
    EXPECT_EQ(calls, (Calls{"tick@0.5", "tick@1"}));

    // The next call is due at 1.5, half a second away. That distance is what the pause keeps:
    // resumed at 2.0, the timer fires at 2.5.
    h.SetPaused(true);
    EXPECT_TRUE(h.Paused());
    const float runTime = h.Duration();
    Frame(4);  // a second of pause
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FLOAT_EQ(h.Duration(), runTime);

    h.SetPaused(false);
    RunUntil(2.5f);
    // Due at 1.5 before the pause, so a second later.
    EXPECT_EQ(calls, (Calls{"tick@0.5", "tick@1", "tick@2.5"}));
    EXPECT_GT(h.Duration(), runTime);

    h.Cancel();
    EXPECT_FALSE(h.Active());
    // These frames run to 4.0, past the calls that would have come at 3.0 and 3.5.
    Frame(6);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(TimerCountHelper::EditorGetStats().Active, 0);
}

TEST_F(TimerCountHelperTest, CountedTimerCallsAtEachIntervalThenItsHandleGoesInactive) {
    Handle h;
    // No interval is given, so the delay also serves as the interval. By 1.25 the calls at 0.5 and
    // 1 are done and one of the three is left.
    TimerCountHelper::In(0.5f, Rec("f"), 3, &h);
    RunUntil(1.25f);
    EXPECT_TRUE(h.Active());
    EXPECT_EQ(h.IterationsLeft(), 1);
    RunUntil(3.0f);
    EXPECT_EQ(calls, (Calls{"f@0.5", "f@1", "f@1.5"}));
    EXPECT_FALSE(h.Active());
}

// One handle follows one timer. Both timers here are due at 1.0, so the earlier one would show up
// in the list too if it had not been cancelled.
TEST_F(TimerCountHelperTest, SchedulingThroughAnActiveHandleCancelsItsEarlierTimer) {
    Handle h;
    TimerCountHelper::In(1.0f, Rec("first"), &h);
    const int firstId = h.Id();
    TimerCountHelper::In(1.0f, Rec("second"), &h);
    EXPECT_NE(h.Id(), firstId);
    EXPECT_TRUE(h.Active());
    RunUntil(2.0f);
    EXPECT_EQ(calls, Calls{"second@1"});
}

TEST_F(TimerCountHelperTest, OutOfRangeArgumentsAreClamped) {
    struct Case {
        float delay;
        int iterations;
        float interval;
        float wantDelay;
        int wantIterations;
        float wantInterval;
    };
    // The delay is clamped first: in the first case an interval of -1 takes over the clamped delay
    // 0, not -3.
    const Case cases[] = {
        {-3.0f, 1, -1.0f, 0.0f, 1, 0.0f},    // negative delay is no delay
        {0.5f, -2, -1.0f, 0.5f, 0, 0.5f},    // negative count repeats without end; -1 = the delay
        {0.5f, 2, -4.0f, 0.5f, 2, 0.0f},     // other negative intervals are 0
        {0.5f, 2, 0.25f, 0.5f, 2, 0.25f},
    };
    for (const Case& c : cases) {
        Handle h;
        TimerCountHelper::In(c.delay, [] {}, c.iterations, c.interval, &h);
        SCOPED_TRACE(c.delay);
        EXPECT_FLOAT_EQ(h.Delay(), c.wantDelay);
        EXPECT_EQ(h.IterationsTotal(), c.wantIterations);
        EXPECT_FLOAT_EQ(h.Interval(), c.wantInterval);
    }
}

// The count is clamped to 0, which means endless, so calls come at 0.5, 1, 1.5 and 2. A reading of
// 0 iterations left therefore does not mean that the timer has finished; Active tells that.
TEST_F(TimerCountHelperTest, NegativeIterationCountKeepsRepeating) {
    int count = 0;
    Handle h;
    TimerCountHelper::In(0.5f, Count(count), -2, &h);
    RunUntil(2.0f);
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(h.Active());
    EXPECT_EQ(h.IterationsLeft(), 0);
}

TEST_F(TimerCountHelperTest, CancelByTagStopsOnlyThatTag) {
    engine::ScopedLogCapture log;
    TimerCountHelper::Cancel("");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, " SModle is Null or Empty ......"));

    TimerCountHelper::In("Card3DPool", 0.5f, Rec("pool1"));
    TimerCountHelper::In("Card3DPool", 0.75f, Rec("pool2"));
    TimerCountHelper::In("Other", 0.5f, Rec("other"));
    TimerCountHelper::In(0.5f, Rec("untagged"));
    TimerCountHelper::Cancel("Card3DPool");
    TimerCountHelper::Cancel("NoSuchTag");
    RunUntil(1.5f);
    // The two survivors run newest first, so the untagged timer precedes the one scheduled before
    // it.
    EXPECT_EQ(calls, (Calls{"untagged@0.5", "other@0.5"}));
}

TEST_F(TimerCountHelperTest, CancelAllSparesTheTagsMarkedNotToRemove) {
    // Marking the same tag twice is allowed and changes nothing. The mark protects by tag, so a
    // timer without a tag cannot be spared this way.
    TimerCountHelper::AddNotRemoveActive("Card3DPool");
    TimerCountHelper::AddNotRemoveActive("Card3DPool");
    TimerCountHelper::In("Card3DPool", 0.5f, Rec("pool"));
    TimerCountHelper::In("OnReconnect", 0.5f, Rec("reconnect"));
    TimerCountHelper::In(0.5f, Rec("untagged"));
    TimerCountHelper::CancelAll();
    RunUntil(1.5f);
    EXPECT_EQ(calls, Calls{"pool@0.5"});
}

TEST_F(TimerCountHelperTest, CancelAllByMethodNameMatchesNamedCallbacksOnly) {
    TimerCountHelper::In(0.5f, TimerCountHelper::Named("OnTick", Rec("tick")));
    TimerCountHelper::In(0.5f, TimerCountHelper::Named("OnTick", [this](const Object& o) {
                             calls.push_back("argTick " + o.ToString());
                         }),
                         Object(7));
    TimerCountHelper::In(0.5f, TimerCountHelper::Named("OnOther", Rec("other")));
    TimerCountHelper::In(0.5f, Rec("unnamed"));
    // Matches by the name given through Named, with or without an argument, so both OnTick timers
    // go.
    TimerCountHelper::CancelAll("OnTick");
    TimerCountHelper::CancelAll("");
    // An unnamed callback reports its method name as delegate, but that word must not work as a
    // name here, or this call would cancel every unnamed timer.
    TimerCountHelper::CancelAll("delegate");
    RunUntil(1.0f);
    EXPECT_EQ(calls, (Calls{"unnamed@0.5", "other@0.5"}));
}

TEST_F(TimerCountHelperTest, ZeroTimeScaleFreezesDueTimesAndRunTime) {
    Handle h;
    TimerCountHelper::In(0.5f, Rec("f"), &h);
    Time::SetTimeScale(0.0f);
    // Frames are counted here because game time stands still. Neither the due time nor the run
    // time advances, so after the scale is restored the timer still fires at 0.5.
    Frame(10);
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(h.Duration(), 0.0f);
    Time::SetTimeScale(1.0f);
    RunUntil(0.5f);
    EXPECT_EQ(calls, Calls{"f@0.5"});
}

// The list is walked from its end, so later timers run first, whatever their due times. The timer
// c is due at 0.25, but the first frame looks only at position 0, which holds a, so c waits until
// 0.5.
TEST_F(TimerCountHelperTest, TimersDueInTheSameFrameRunNewestFirst) {
    TimerCountHelper::In(0.5f, Rec("a"));
    TimerCountHelper::In(0.5f, Rec("b"));
    TimerCountHelper::In(0.25f, Rec("c"));  // due earlier, examined with the others
    TimerCountHelper::In(0.5f, Rec("d"));
    RunUntil(0.5f);
    EXPECT_EQ(calls, (Calls{"d@0.5", "c@0.5", "b@0.5", "a@0.5"}));
}

// At 0.25 all three are due, but only a is called. The other two follow a frame later, newest
// first, which makes them a frame late.
TEST_F(TimerCountHelperTest, TheVeryFirstFrameExaminesOnlyThePositionZero) {
    TimerCountHelper::In(0.25f, Rec("a"));
    TimerCountHelper::In(0.25f, Rec("b"));
    TimerCountHelper::In(0.25f, Rec("c"));
    Frame();
    EXPECT_EQ(calls, Calls{"a@0.25"});
    Frame();
    EXPECT_EQ(calls, (Calls{"a@0.25", "c@0.5", "b@0.5"}));
}

TEST_F(TimerCountHelperTest, AFrameExaminesAtMostFiveHundredAndTheNextGoesOnWhereItStopped) {
    TimerCountHelper::In(100.0f, [] {});  // keeps position 0
    Frame();
    std::vector<int> order;
    // Scheduled at 0.25, so all 600 are due at 0.5, and each records its index to show the order
    // of the walk.
    for (int i = 0; i < 600; ++i) TimerCountHelper::In(0.25f, [&order, i] { order.push_back(i); });

    std::vector<size_t> perFrame;
    for (int f = 0; f < 4; ++f) {
        const size_t before = order.size();
        Frame();
        perFrame.push_back(order.size() - before);
    }
    // The frame after scheduling finishes the pass over the old position 0 only.
    EXPECT_EQ(perFrame, (std::vector<size_t>{0, 500, 100, 0}));
    ASSERT_EQ(order.size(), 600u);
    // The full frame covers indexes 599 down to 100 and the next one takes 99 down to 0, so none
    // is skipped or called twice across the limit.
    EXPECT_EQ(order.front(), 599);
    EXPECT_EQ(order[499], 100);
    EXPECT_EQ(order.back(), 0);
}

TEST_F(TimerCountHelperTest, AThrowingCallbackEndsTheFrameStepAndIsRetriedNextFrame) {
    TimerCountHelper::In(100.0f, [] {});
    Frame();
    // The callback throws while this is above zero, so its first two calls fail and the third
    // succeeds.
    int failures = 2;
    TimerCountHelper::In(0.5f, Rec("a"));
    TimerCountHelper::In(0.5f, [&] {
        calls.push_back("b@" + Object(Time::time()).ToString());
        if (failures-- > 0) throw std::runtime_error("boom");
    });
    TimerCountHelper::In(0.5f, Rec("c"));
    engine::ScopedLogCapture log;
    RunUntil(1.25f);
    // All three are due at 0.75. The walk calls c, then b throws and a is not reached. The next
    // frames start again at b, and a runs only once b has succeeded at 1.25. The finished c is not
    // repeated.
    EXPECT_EQ(calls, (Calls{"c@0.75", "b@0.75", "b@1", "b@1.25", "a@1.25"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(TimerCountHelperTest, HandleReportsTheTimersSchedule) {
    // Moves the clock to 0.25 first, so that absolute times and distances give different readings
    // below.
    Frame();
    Handle h;
    TimerCountHelper::In(0.5f, [] {}, 3, 0.25f, &h);
    EXPECT_EQ(h.Id(), 1);
    EXPECT_FLOAT_EQ(h.TimeOfInitiation(), 0.25f);
    EXPECT_FLOAT_EQ(h.TimeOfFirstIteration(), 0.75f);
    EXPECT_FLOAT_EQ(h.TimeOfNextIteration(), 0.75f);
    EXPECT_FLOAT_EQ(h.TimeUntilNextIteration(), 0.5f);
    // The calls fall at 0.75, 1.0 and 1.25, so the last one is 1.0 away. DurationTotal counts
    // three full intervals on top of the delay and gives 1.25, one interval more than this.
    EXPECT_FLOAT_EQ(h.DurationLeft(), 1.0f);
    EXPECT_FLOAT_EQ(h.TimeOfLastIteration(), 1.25f);
    EXPECT_FLOAT_EQ(h.Delay(), 0.5f);
    EXPECT_FLOAT_EQ(h.Interval(), 0.25f);
    EXPECT_FLOAT_EQ(h.DurationTotal(), 0.5f + 3 * 0.25f);
    EXPECT_EQ(h.IterationsTotal(), 3);
    EXPECT_EQ(h.IterationsLeft(), 3);

    RunUntil(0.75f);  // first call
    EXPECT_EQ(h.IterationsLeft(), 2);
    EXPECT_FLOAT_EQ(h.TimeOfNextIteration(), 1.0f);
    EXPECT_FLOAT_EQ(h.DurationLeft(), 0.5f);
    EXPECT_FLOAT_EQ(h.TimeOfLastIteration(), 1.25f);
    EXPECT_FLOAT_EQ(h.TimeOfFirstIteration(), 0.75f);

    // The pending call at 1.0 keeps its time. The new interval counts from that call on, so the
    // one after it moves to 1.5.
    h.SetInterval(0.5f);
    EXPECT_FLOAT_EQ(h.Interval(), 0.5f);
    RunUntil(1.0f);
    EXPECT_FLOAT_EQ(h.TimeOfNextIteration(), 1.5f);
}

// The first four delays are exact in binary and fall on true halves: 62.5 thousandths go down to
// 62 and 187.5 go up to 188, to the even neighbour each time.
TEST_F(TimerCountHelperTest, DelayIsRoundedToThousandthsHalvesToEven) {
    const struct {
        float delay;
        float want;
    } cases[] = {{0.0625f, 0.062f}, {0.1875f, 0.188f}, {0.3125f, 0.312f}, {0.4375f, 0.438f}, {2.0f, 2.0f}};
    for (const auto& c : cases) {
        Handle h;
        TimerCountHelper::In(c.delay, [] {}, &h);
        EXPECT_FLOAT_EQ(h.Delay(), c.want) << c.delay;
    }
}

TEST_F(TimerCountHelperTest, InactiveHandleReadsZeroAndIgnoresWrites) {
    // Two ways to be inactive, never used and cancelled, must look the same to the caller.
    Handle never;
    Handle cancelled;
    int count = 0;
    TimerCountHelper::In(0.5f, Count(count), 0, &cancelled);
    Frame();
    TimerCountHelper::Cancel(&cancelled);

    // Integer readings are converted to float so that one loop can check them all.
    const std::pair<const char*, std::function<float(const Handle&)>> readings[] = {
        {"Id", [](const Handle& h) { return float(h.Id()); }},
        {"TimeOfInitiation", [](const Handle& h) { return h.TimeOfInitiation(); }},
        {"TimeOfFirstIteration", [](const Handle& h) { return h.TimeOfFirstIteration(); }},
        {"TimeOfNextIteration", [](const Handle& h) { return h.TimeOfNextIteration(); }},
        {"TimeUntilNextIteration", [](const Handle& h) { return h.TimeUntilNextIteration(); }},
        {"DurationLeft", [](const Handle& h) { return h.DurationLeft(); }},
        {"TimeOfLastIteration", [](const Handle& h) { return h.TimeOfLastIteration(); }},
        {"Delay", [](const Handle& h) { return h.Delay(); }},
        {"Interval", [](const Handle& h) { return h.Interval(); }},
        {"DurationTotal", [](const Handle& h) { return h.DurationTotal(); }},
        {"Duration", [](const Handle& h) { return h.Duration(); }},
        {"IterationsTotal", [](const Handle& h) { return float(h.IterationsTotal()); }},
        {"IterationsLeft", [](const Handle& h) { return float(h.IterationsLeft()); }},
    };
    for (Handle* h : {&never, &cancelled}) {
        EXPECT_FALSE(h->Active());
        // Writes through an inactive handle must do nothing. If Execute still reached the
        // cancelled timer, the count below would not stay 0.
        h->SetPaused(true);
        h->SetInterval(3.0f);
        h->Execute();
        EXPECT_FALSE(h->Paused());
        EXPECT_EQ(h->MethodName(), "");
        for (const auto& [name, read] : readings) EXPECT_EQ(read(*h), 0.0f) << name;
    }
    // The cancelled timer is freed at its next examination without being called.
    Frame(4);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(TimerCountHelper::EditorGetStats().Active, 0);
}

TEST_F(TimerCountHelperTest, StaleHandleDoesNotReachTheTimerThatReusedItsEvent) {
    Handle h;
    TimerCountHelper::In(0.5f, Rec("a"), &h);
    RunUntil(0.5f);
    EXPECT_FALSE(h.Active());

    TimerCountHelper::In(1.0f, Rec("b"));
    EXPECT_EQ(TimerCountHelper::EditorGetStats().Created, 1);  // the same event, under a new id
    h.Execute();
    h.Cancel();
    RunUntil(2.0f);
    EXPECT_EQ(calls, (Calls{"a@0.5", "b@1.5"}));
}

TEST_F(TimerCountHelperTest, ExecuteMakesTheTimerDueAtItsNextExamination) {
    Handle h;
    TimerCountHelper::In(10.0f, Rec("f"), &h);
    Frame(2);
    // Only moves the due time: the callback runs in the next frame, at 0.75, and not inside this
    // call.
    h.Execute();
    Frame();
    EXPECT_EQ(calls, Calls{"f@0.75"});
}

TEST_F(TimerCountHelperTest, DescriptionsNameTheCallbackAndItsArguments) {
    // Takes one argument, whatever it holds. The descriptions show an array as a list of its
    // elements and a null value as no argument.
    const auto noArg = [](const Object&) {};
    TimerCountHelper::In(1.0f, TimerCountHelper::Named("OnTick", [] {}));
    TimerCountHelper::In(1.0f, [] {});
    TimerCountHelper::In(1.0f, TimerCountHelper::Named("<Start>b__0", [] {}));
    TimerCountHelper::In(1.0f, TimerCountHelper::Named("OnArgs", noArg), Object(ObjectArray{1, "a", true}));
    TimerCountHelper::In(1.0f, TimerCountHelper::Named("OnArg", noArg), Object(2.5f));
    TimerCountHelper::In(1.0f, TimerCountHelper::Named("OnNull", noArg), Object());

    // A name in angle brackets reads like an unnamed callback. No frame has run, so the list is
    // still in the order of scheduling and the ids count up from 1.
    const std::vector<std::string> want = {"OnTick()", "delegate()",          "delegate()",
                                           "OnArgs(1, a, True)", "OnArg(2.5)", "OnNull()"};
    for (int i = 0; i < static_cast<int>(want.size()); ++i) {
        EXPECT_EQ(TimerCountHelper::EditorGetMethodInfo(i), want[static_cast<size_t>(i)]);
        EXPECT_EQ(TimerCountHelper::EditorGetMethodId(i), i + 1);
    }
    // Six timers make 5 the last valid index. Beyond either end the text query answers with a
    // message, and the id query with 0, which no timer here uses.
    EXPECT_EQ(TimerCountHelper::EditorGetMethodInfo(6), "Argument out of range.");
    EXPECT_EQ(TimerCountHelper::EditorGetMethodInfo(-1), "Argument out of range.");
    EXPECT_EQ(TimerCountHelper::EditorGetMethodId(6), 0);

    Handle h;
    TimerCountHelper::In(1.0f, TimerCountHelper::Named("OnTick", [] {}), &h);
    EXPECT_EQ(h.MethodName(), "OnTick");
    EXPECT_EQ(h.MethodInfo(), "OnTick()");
    EXPECT_EQ(TimerCountHelper::Event{}.MethodInfo(), "(function = null)");
}

TEST_F(TimerCountHelperTest, SchedulingWithoutACallbackLogsAndSchedulesNothing) {
    engine::ScopedLogCapture log;
    Handle h;
    TimerCountHelper::In(1.0f, TimerCountHelper::Callback{}, &h);
    TimerCountHelper::In(1.0f, TimerCountHelper::ArgCallback{}, Object(1));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error: (TimerCountHelper) Aborted event because function is null."));
    EXPECT_FALSE(h.Active());
    EXPECT_EQ(TimerCountHelper::EditorGetStats().Created, 0);
    // The host object is made by the first timer that is really scheduled, so a rejected call must
    // not leave one behind.
    EXPECT_EQ(engine.PersistentScene()->FindRoot("Timers"), nullptr);
}

TEST_F(TimerCountHelperTest, InNotDestroyTimersIgnoreEveryCancelButTheirOwn) {
    Frame();
    // This kind of timer returns its id instead of filling a handle, and the caller must keep that
    // id, as it is what RemoveInNotDestroy takes.
    const int kept = TimerCountHelper::InNotDestroy(0.5f, Rec("kept"));
    const int removed = TimerCountHelper::InNotDestroy(0.5f, Rec("removed"));
    EXPECT_EQ(removed, kept + 1);
    Handle h;
    TimerCountHelper::In(5.0f, [] {}, &h);
    EXPECT_EQ(h.Id(), removed + 1);  // one id counter for both lists

    // Neither of these two calls touches the timers made with InNotDestroy, though DestroyAll
    // empties the ordinary lists.
    TimerCountHelper::CancelAll();
    TimerCountHelper::DestroyAll();
    TimerCountHelper::RemoveInNotDestroy(removed);
    RunUntil(2.0f);
    EXPECT_EQ(calls, Calls{"kept@0.75"});
}

TEST_F(TimerCountHelperTest, OwnerAwareTimersOfADestroyedOwnerStopQuietly) {
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    engine::GameObject* survivor = engine::GameObject::Create("Survivor");
    Handle repeating;
    // An owner ties a timer to the life of an object: one endless timer and one that is still
    // waiting when the owner goes.
    TimerCountHelper::In(owner, 0.25f, Rec("tick"), 0, &repeating);
    TimerCountHelper::In(owner, 2.0f, Rec("late"));
    TimerCountHelper::In(survivor, "Card3DPool", 2.0f, Rec("survivor"));
    RunUntil(1.0f);
    EXPECT_GE(calls.size(), 2u);

    engine::ScopedLogCapture log;
    engine::Destroy(owner);
    Frame();  // the owner goes at the end of this frame
    // Counted after that frame, because the owner still exists during it and its timer may fire
    // once more.
    const size_t ticks = calls.size();
    RunUntil(3.0f);
    // Only the survivor's call at 2.0 may be added. The timer named late was due then too, but its
    // owner is gone.
    EXPECT_EQ(calls.size(), ticks + 1);
    EXPECT_EQ(calls.back(), "survivor@2");
    EXPECT_FALSE(repeating.Active());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(TimerCountHelper::EditorGetStats().Active, 0);
}

// The callback changes its own timer while the scheduler is still inside the call. The scheduler
// must notice this afterwards, or it would set the old timer up for a third call.
TEST_F(TimerCountHelperTest, ACallbackThatCancelsOrReschedulesItsOwnTimerStopsIt) {
    const struct {
        const char* name;
        std::function<void(Handle&)> onSecondCall;
    } cases[] = {
        {"cancel", [](Handle& h) { h.Cancel(); }},
        {"reschedule", [](Handle& h) { TimerCountHelper::In(100.0f, [] {}, &h); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int count = 0;
        Handle h;
        TimerCountHelper::In(0.25f, [&] {
            if (++count == 2) c.onSecondCall(h);
        }, 0, &h);
        Frame(12);
        EXPECT_EQ(count, 2);
        // Removes the replacement that the reschedule case leaves waiting, so that each case
        // starts with empty lists. The callbacks also refer to locals of this loop pass.
        TimerCountHelper::DestroyAll();
    }
}

TEST_F(TimerCountHelperTest, DestroyAllFromACallbackEmptiesTheListsSafely) {
    TimerCountHelper::In(0.5f, Rec("older"));
    // The newer timer is examined first at 0.5, so it empties the lists before the older one, due
    // in the same frame, gets its turn.
    TimerCountHelper::In(0.5f, [] { TimerCountHelper::DestroyAll(); });
    RunUntil(1.0f);
    EXPECT_TRUE(calls.empty());
    const TimerCountHelper::Stats stats = TimerCountHelper::EditorGetStats();
    // Pooled events are dropped as well, not just the active timers. Scheduling must still work
    // afterwards, as the next timer shows.
    EXPECT_EQ(stats.Created, 0);

    TimerCountHelper::In(0.5f, Rec("after"));
    RunUntil(2.0f);
    EXPECT_EQ(calls, Calls{"after@1.5"});
}

// A stopwatch is an ordinary one-shot timer with a very long delay. It starts at time 0, so its
// next call falls exactly at that delay, and Duration gives the elapsed time.
TEST_F(TimerCountHelperTest, StopwatchReportsElapsedGameTime) {
    Handle h;
    TimerCountHelper::Start(&h);
    RunUntil(1.0f);
    EXPECT_FLOAT_EQ(h.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(h.TimeOfNextIteration(), TimerCountHelper::STOPWATCH_DELAY);
    EXPECT_EQ(h.IterationsTotal(), 1);
    EXPECT_EQ(h.MethodName(), "delegate");
}

TEST_F(TimerCountHelperTest, HostIsAPersistentObjectThatOutlivesSceneChanges) {
    EXPECT_EQ(engine.PersistentScene()->FindRoot("Timers"), nullptr);
    TimerCountHelper::In(1.0f, Rec("f"));
    engine::GameObject* host = engine.PersistentScene()->FindRoot("Timers");
    ASSERT_NE(host, nullptr);
    EXPECT_NE(host->GetComponent<Vudura::TimerCountHelperBehaviour>(), nullptr);

    // The host sits in the persistent scene, so replacing the active scene must neither remove it
    // nor lose the waiting timer.
    engine.SetActiveScene(std::make_unique<engine::Scene>("Next"));
    RunUntil(1.0f);
    EXPECT_EQ(calls, Calls{"f@1"});
}

TEST_F(TimerCountHelperTest, StepComponentsAddedAnywhereElseRemoveThemselves) {
    Handle h;
    // Scheduling first creates the real host, which the stray components are then compared with.
    TimerCountHelper::In(100.0f, [] {}, &h);
    engine::GameObject* stray = engine::GameObject::Create("Stray");
    stray->AddComponent<Vudura::TimerCountHelperBehaviour>();
    engine::GameObject* host = engine.PersistentScene()->FindRoot("Timers");
    ASSERT_NE(host, nullptr);
    // A second component on the right object is just as unwanted as one on a wrong object, and
    // exactly one must remain.
    host->AddComponent<Vudura::TimerCountHelperBehaviour>();

    Frame(4);
    EXPECT_EQ(stray->GetComponent<Vudura::TimerCountHelperBehaviour>(), nullptr);
    EXPECT_EQ(host->GetComponents<Vudura::TimerCountHelperBehaviour>().size(), 1u);
    // Stepped once per frame, not once per component.
    EXPECT_FLOAT_EQ(h.Duration(), 4 * DT);
}

TEST_F(TimerCountHelperTest, ANewEngineGetsANewHost) {
    {
        // This engine takes over while the fixture's own still exists, and its host ends with it
        // at the closing brace. The scheduler must not hold on to that host.
        engine::Engine other;
        TimerCountHelper::In(0.5f, Rec("first"));
        other.StepFrames(4, DT);
        EXPECT_NE(other.PersistentScene()->FindRoot("Timers"), nullptr);
    }
    EXPECT_EQ(calls, Calls{"first@0.5"});

    // Read from the clock rather than assumed, because another engine has run in between.
    const float start = Time::time();
    TimerCountHelper::In(0.5f, Rec("second"));
    EXPECT_NE(engine.PersistentScene()->FindRoot("Timers"), nullptr);
    RunUntil(start + 0.5f);
    ASSERT_EQ(calls.size(), 2u);
    // Checks only that the entry begins with the name, since the time after it depends on the
    // start read above.
    EXPECT_EQ(calls.back().rfind("second", 0), 0u);
}

}  // namespace
