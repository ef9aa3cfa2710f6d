/*
 * Checks the manager that starts, delays and stops routines on a host component handed to it. The
 * fixture resets the singletons, makes a host object and gives it to the manager; tests then start
 * routines and advance game time in fixed steps. The routines write into vectors or counters owned
 * by the test, so what ran, and when, is read from those. Routines live on the host and not in the
 * manager, and several tests change, switch off or destroy the host to show it.
 */
#include "framework/timing/SimpleRoutineMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "framework/messaging/Singleton.h"

namespace {

using engine::LogLevel;
using engine::Routine;
using engine::Time;
using Vudura::Object;
using Vudura::SimpleRoutineMgr;

// A quarter is exact in binary, so sums of steps carry no rounding error and a wait ends in a
// frame that can be counted out.
constexpr float DT = 0.25f;

class RoutineHost : public engine::Component {};

// Runs until it is stopped or its host goes, adding the game time of each tick. The vector is
// reached by pointer and has to outlive the routine.
Routine Ticker(std::vector<float>* ticks, float every) {
    for (;;) {
        co_await engine::WaitForSeconds{every};
        ticks->push_back(Time::time());
    }
}

// The value is taken as a copy, which the coroutine keeps across the wait; a reference could be
// dangling by the time it is read.
Routine Greet(std::vector<std::string>* seen, Object value) {
    co_await engine::WaitForSeconds{0.5f};
    seen->push_back(value.ToString());
}

class SimpleRoutineMgrTest : public ::testing::Test {
protected:
    SimpleRoutineMgrTest() {
        Vudura::SingletonRegistry::ResetAllForTesting();
        hostObject = engine::GameObject::Create("Host");
        host = hostObject->AddComponent<RoutineHost>();
        // Has to follow the reset, which deletes the manager and with it the host it knew.
        mgr().SetBehaviour(host);
    }
    ~SimpleRoutineMgrTest() override { Vudura::SingletonRegistry::ResetAllForTesting(); }

    static SimpleRoutineMgr& mgr() { return SimpleRoutineMgr::Ins(); }
    void RunFor(float seconds) { engine.StepSeconds(seconds, DT); }

    engine::Engine engine;
    engine::GameObject* hostObject = nullptr;
    RoutineHost* host = nullptr;
    std::vector<float> ticks;
};

TEST_F(SimpleRoutineMgrTest, WaitSecondDoActionCallsOnceAfterTheWait) {
    int calls = 0;
    engine::RoutineHandle handle = mgr().WaitSecondDoAction(2.0f, [&] { ++calls; });
    EXPECT_EQ(handle.Host(), host);
    // Seven steps reach 1.75 seconds, short of the two asked for; the eighth reaches 2.0 and makes
    // the call.
    RunFor(1.75f);
    EXPECT_EQ(calls, 0);
    RunFor(0.25f);
    EXPECT_EQ(calls, 1);
    RunFor(3.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(SimpleRoutineMgrTest, WaitSecondDoActionNeverCallsWhenStoppedOrTimeStands) {
    int stopped = 0;
    engine::RoutineHandle handle = mgr().WaitSecondDoAction(1.0f, [&] { ++stopped; });
    RunFor(0.5f);
    mgr().StopRoutine(handle);
    RunFor(2.0f);
    EXPECT_EQ(stopped, 0);

    int frozen = 0;
    // The wait counts scaled time, so at scale zero it makes no progress however many frames pass.
    Time::SetTimeScale(0.0f);
    mgr().WaitSecondDoAction(1.0f, [&] { ++frozen; });
    RunFor(5.0f);
    EXPECT_EQ(frozen, 0);
}

TEST_F(SimpleRoutineMgrTest, RoutinesStartedByNameWithAndWithoutAValue) {
    // What is registered is a function that makes the routine, so starting by name gets a new one.
    host->RegisterRoutine("Tick", [this] { return Ticker(&ticks, 0.5f); });
    std::vector<std::string> seen;
    mgr().RegisterRoutine(host, "Greet", [&seen](Object value) { return Greet(&seen, std::move(value)); });

    EXPECT_TRUE(mgr().StartRoutine("Tick").IsRunning());
    EXPECT_TRUE(mgr().StartRoutine("Greet", Object("hello")).IsRunning());
    RunFor(1.0f);
    // Ticks at 0.5 and 1.0 seconds.
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_EQ(seen, std::vector<std::string>{"hello"});

    mgr().StopRoutine("Tick");
    RunFor(1.0f);
    EXPECT_EQ(ticks.size(), 2u);

    engine::ScopedLogCapture log;
    // The handle of a start that failed tests as false. An unknown name is a warning, while a
    // missing host further down is an error.
    EXPECT_FALSE(mgr().StartRoutine("Missing", Object(1)));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Missing"));
}

TEST_F(SimpleRoutineMgrTest, StopAllRoutinesStopsEveryRoutineOfTheHost) {
    engine::RoutineHandle a = mgr().StartRoutine(Ticker(&ticks, 0.25f));
    engine::RoutineHandle b = mgr().WaitSecondDoAction(1.0f, [] {});
    RunFor(0.5f);
    mgr().StopAllRoutines();
    // Read after the stop and with no frame in between, so a tick that came later would make the
    // sizes differ.
    const size_t before = ticks.size();
    RunFor(1.0f);
    EXPECT_EQ(ticks.size(), before);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
}

TEST_F(SimpleRoutineMgrTest, RoutinesStayWithTheHostTheyStartedOn) {
    engine::RoutineHandle old = mgr().StartRoutine(Ticker(&ticks, 0.25f));
    engine::GameObject* nextObject = engine::GameObject::Create("NextHost");
    mgr().SetBehaviour(nextObject->AddComponent<RoutineHost>());

    mgr().StopAllRoutines();  // the new host's, none of the old one's
    RunFor(1.0f);
    // One second holds four ticks of a quarter second, so the old host's routine missed none while
    // the manager looked after another host.
    EXPECT_EQ(ticks.size(), 4u);
    EXPECT_TRUE(old.IsRunning());

    engine::Destroy(hostObject);
    RunFor(1.0f);
    EXPECT_FALSE(old.IsRunning());
    EXPECT_EQ(ticks.size(), 5u);  // one more in the frame whose end removes the host
}

TEST_F(SimpleRoutineMgrTest, DeactivatingTheHostEndsItsRoutines) {
    engine::RoutineHandle handle = mgr().StartRoutine(Ticker(&ticks, 0.25f));
    RunFor(0.5f);
    hostObject->SetActive(false);
    // Checked without a step: the routines end within SetActive itself.
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(SimpleRoutineMgrTest, WithoutAHostStartingIsLoggedAndStopAllIsSilent) {
    engine::Destroy(hostObject);
    // Destruction waits for the end of a frame; until then the manager would still have its host.
    engine.Step(DT);
    EXPECT_EQ(mgr().Behaviour(), nullptr);

    engine::ScopedLogCapture log;
    mgr().StopAllRoutines();
    EXPECT_TRUE(log.Lines().empty());

    int calls = 0;
    EXPECT_FALSE(mgr().WaitSecondDoAction(0.5f, [&] { ++calls; }));
    EXPECT_FALSE(mgr().StartRoutine(Ticker(&ticks, 0.25f)));
    EXPECT_FALSE(mgr().StartRoutine("Tick"));
    mgr().StopRoutine("Tick");
    // One error each for the delayed action, the routine, the start by name and the stop by name.
    // StopAllRoutines adds none, since having nothing to stop is no mistake.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SimpleRoutineMgr"));
    // Refused routines are not kept for a later host, so neither the counter nor the ticks may
    // move.
    RunFor(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ticks.empty());
}

}  // namespace
