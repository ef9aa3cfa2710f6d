/*
 * Checks that a change of window focus reaches the event bus in both directions, while only a loss
 * is written to the analytics file. Injected changes are handled when the engine steps, so each
 * check follows a step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputInjector.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/sdk/AnalyticsEventMgr.h"
#include "startup_fixture.h"

namespace {

class FocusTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        WriteInstallSettings("{}");
        Start();
        // Registered after Start, so the list holds only what the tests cause.
        Vudura::EventMsgMgr::Ins().RegisterEvent(
            Vudura::MessageDef::START_TIME_APPSFLYER,
            Vudura::EventMsgMgr::EventFunc(this, "probe", [this](const Vudura::ObjectArray& args) {
                focusEvents.push_back(args.at(0).As<bool>());
            }));
    }

    // Reads the file afresh and counts the lines naming the event; a file that cannot be opened
    // gives 0.
    int BackstageEvents() const {
        std::ifstream file(Vudura::AnalyticsEventMgr::FilePath());
        std::string line;
        int count = 0;
        while (std::getline(file, line)) count += line.find("\"PutAppToBackstage\"") != std::string::npos;
        return count;
    }

    std::vector<bool> focusEvents;
};

TEST_F(FocusTest, LosingFocusGoesToAnalyticsAndBothWaysToTheBus) {
    engine::InputInjector::Focus(false);
    engine.Step(FRAME);
    EXPECT_EQ(focusEvents, std::vector<bool>{false});
    EXPECT_EQ(BackstageEvents(), 1);

    engine::InputInjector::Focus(true);
    engine.Step(FRAME);
    EXPECT_EQ(focusEvents, (std::vector<bool>{false, true}));
    // Still 1, as regaining focus adds no line.
    EXPECT_EQ(BackstageEvents(), 1);
}

// Both changes wait for the same step, so keeping only the latest state would lose the loss and
// its analytics line.
TEST_F(FocusTest, ALossAndRegainBetweenTwoFramesAreBothHeardInOrder) {
    engine::InputInjector::Focus(false);
    engine::InputInjector::Focus(true);
    engine::InputInjector::Focus(true);  // no change: not reported again
    engine.Step(FRAME);
    EXPECT_EQ(focusEvents, (std::vector<bool>{false, true}));
    EXPECT_EQ(BackstageEvents(), 1);
}

}  // namespace
