#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

class Host : public Component {};

class RoutineTest : public ::testing::Test {
public:
    RoutineTest() : go(GameObject::Create("Host")), host(go->AddComponent<Host>()) {}
    Engine engine;
    GameObject* go;
    Host* host;
    std::vector<std::string> log;
};

Routine WaitThenMark(std::vector<std::string>& log, float seconds) {
    log.push_back("begin");
    co_await WaitForSeconds{seconds};
    log.push_back("after wait");
    co_await NextFrame{};
    log.push_back("next frame");
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

Routine Fails(std::vector<std::string>& log) {
    log.push_back("step 1");
    co_await NextFrame{};
    throw std::runtime_error("bad step");
}

}  // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesInGameTime) {
    RoutineHandle h = host->StartRoutine(WaitThenMark(log, 0.5f), "wait");
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(h.IsRunning());
    // Steps of 1/64 s add up exactly, so the frame that reaches 0.5 s is the 32nd.
    engine.StepFrames(31, 1.0f / 64);
    EXPECT_EQ(log.size(), 1u);
    engine.Step(1.0f / 64);
    EXPECT_EQ(log.back(), "after wait");
    engine.Step(1.0f / 64);
    EXPECT_EQ(log.back(), "next frame");
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, TimeScaleZeroHoldsAGameTimeWait) {
    host->StartRoutine(WaitThenMark(log, 0.1f));
    Time::SetTimeScale(0.0f);
    engine.StepFrames(100, 0.02f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RoutineTest, StopsWhenStoppedDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(RoutineTest&, RoutineHandle&)> end;
        int ticksInStopFrame;  // destruction waits for the end of the frame, so one more step runs
    };
    const Case cases[] = {
        {"handle", [](RoutineTest&, RoutineHandle& h) { h.Stop(); }, 0},
        {"by name", [](RoutineTest& t, RoutineHandle&) { t.host->StopRoutine("loop"); }, 0},
        {"all", [](RoutineTest& t, RoutineHandle&) { t.host->StopAllRoutines(); }, 0},
        {"deactivate", [](RoutineTest& t, RoutineHandle&) { t.go->SetActive(false); }, 0},
        {"destroy", [](RoutineTest& t, RoutineHandle&) { Destroy(t.host); }, 1},
    };
    for (const Case& c : cases) {
        if (!host) host = go->AddComponent<Host>();
        go->SetActive(true);
        int ticks = 0;
        RoutineHandle h = host->StartRoutine(Forever(ticks), "loop");
        engine.StepFrames(3, 0.02f);
        EXPECT_EQ(ticks, 4) << c.name;
        c.end(*this, h);
        engine.StepFrames(3, 0.02f);
        EXPECT_EQ(ticks, 4 + c.ticksInStopFrame) << c.name;
        EXPECT_FALSE(h.IsRunning()) << c.name;
        if (std::string(c.name) == "destroy") host = nullptr;
    }
}

TEST_F(RoutineTest, WaitsForAnotherRoutineAndForAPredicate) {
    bool ready = false;
    auto waiter = [&](RoutineHandle other) -> Routine {
        co_await other;
        log.push_back("other ended");
        co_await WaitUntil{[&] { return ready; }};
        log.push_back("ready");
    };
    RoutineHandle first = host->StartRoutine(WaitThenMark(log, 0.05f));
    host->StartRoutine(waiter(first));
    engine.StepFrames(5, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "after wait", "next frame", "other ended"}));
    ready = true;
    engine.Step(0.02f);
    EXPECT_EQ(log.back(), "ready");
}

TEST_F(RoutineTest, AFailingStepEndsTheRoutineAndIsLogged) {
    ScopedLogCapture capture;
    RoutineHandle h = host->StartRoutine(Fails(log), "fails");
    engine.StepFrames(3, 0.02f);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "routine fails on Host failed: bad step"));
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    go->SetActive(false);
    ScopedLogCapture capture;
    int ticks = 0;
    RoutineHandle h = host->StartRoutine(Forever(ticks), "loop");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
    auto r = [&]() -> Routine {
        co_await EndOfFrame{};
        log.push_back("frame " + std::to_string(Time::frameCount()));
    };
    host->StartRoutine(r());
    engine.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"frame 1"}));
}

TEST_F(RoutineTest, NamedRoutinesStartFromTheirFactory) {
    int ticks = 0;
    host->RegisterRoutine("Tick", [&] { return Forever(ticks); });
    EXPECT_TRUE(host->StartRoutine(std::string("Tick")).IsRunning());
    ScopedLogCapture capture;
    EXPECT_FALSE(host->StartRoutine(std::string("Missing")));
    EXPECT_TRUE(capture.Contains("no routine \"Missing\""));
}
