/*
 * Checks that one press of the back key only warns and that a second one soon after quits. Presses
 * are injected as Escape and time moves only by stepped frames, so the gaps between presses are
 * exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputInjector.h"
#include "engine/ui/Text.h"
#include "framework/scene/DoubleExitGameBehaviour.h"
#include "framework/ui/overlays/TipBehaviour.h"
#include "framework/ui/overlays/TipsMgr.h"
#include "startup_fixture.h"

namespace {

using Vudura::DoubleExitGameBehaviour;

class BackKeyTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        WriteInstallSettings("{}");
        Start();
    }

    // Takes two frames, about 0.033 s, which tests must count when they measure from a press.
    void PressBack() {
        engine::InputInjector::KeyDown(engine::KeyCode::Escape);
        engine::InputInjector::KeyUp(engine::KeyCode::Escape);
        engine.Step(FRAME);  // the press
        engine.Step(FRAME);  // the release
    }

    std::vector<std::string> Toasts() const {
        std::vector<std::string> texts;
        for (const auto& tip : Vudura::TipsMgr::Ins().Showing())
            if (tip.Get() && tip.Get()->text()) texts.push_back(tip.Get()->text()->text());
        return texts;
    }
};

TEST_F(BackKeyTest, FirstPressToastsAfterAPauseAndDoesNotQuit) {
    PressBack();
    StepSeconds(0.3f);
    // About 0.33 s after the press there is no toast yet; at about 0.53 s there is one.
    EXPECT_TRUE(Toasts().empty());
    StepSeconds(0.2f);
    EXPECT_EQ(Toasts(), std::vector<std::string>{DoubleExitGameBehaviour::AGAIN_TOAST});
    EXPECT_FALSE(engine.QuitRequested());
}

// Game seconds between the two presses, and whether the second one quits.
struct SecondPress {
    float after;
    bool quits;
};

class SecondPressTest : public BackKeyTest, public ::testing::WithParamInterface<SecondPress> {};

TEST_P(SecondPressTest, QuitsOnlyWithinTheInterval) {
    const SecondPress c = GetParam();
    PressBack();
    // The first press already used two frames of the gap, so a case of 0.9 s waits only about
    // 0.867 s more.
    StepSeconds(c.after - 2 * FRAME);
    PressBack();
    EXPECT_EQ(engine.QuitRequested(), c.quits);
    if (c.quits) return;
    // Too late: the press starts over with a toast of its own, beside the first one's.
    StepSeconds(0.45f);
    EXPECT_EQ(Toasts(), (std::vector<std::string>{DoubleExitGameBehaviour::AGAIN_TOAST, DoubleExitGameBehaviour::AGAIN_TOAST}));
    // Comes about 0.48 s after the late press, so it counts as that one's second press and quits.
    PressBack();
    EXPECT_TRUE(engine.QuitRequested());
}

// The cases place the limit between 0.9 and 1.2 s.
INSTANTIATE_TEST_SUITE_P(BackKey, SecondPressTest,
                         ::testing::Values(SecondPress{0.2f, true}, SecondPress{0.9f, true}, SecondPress{1.2f, false}));

}  // namespace
