/*
 * Drives the debug panel with injected taps and keys and checks what reaches DynamicData and which
 * events are sent. SetUp opens the panel over the screen that the base fixture builds, then
 * empties the event list, so a test can compare the whole list with what its own input caused.
 * Enter fills a field and confirms it. The parsing tests at the end call GMUIView's functions
 * directly and need no screen.
 */
#include <functional>

#include "engine/input/KeyCode.h"
#include "game/screens/GMUIView.h"
#include "victory_fixture.h"

namespace {

using game::DynamicData;
using victory_test::VictoryScreenTest;

const std::string ROWS = "Main/Canvas3/GMView/Panel/Rows/";

class DebugPanelTest : public VictoryScreenTest {
protected:
    void SetUp() override {
        VictoryScreenTest::SetUp();
        Vudura::VelmarFacade::Ins().SendNotification("SHOW_GM_VIEW");
        Step(0.2f);
        // A fatal failure here keeps the test body from running, so no test taps on a panel that
        // is not there.
        ASSERT_TRUE(Shown(game::GMUIView::VIEW_ID));
        events.clear();
    }

    // Taps the field, types the text and presses Enter, as a tester at the panel would.
    void Enter(const std::string& key, const std::string& text) {
        Tap(ROWS + "Row_" + key + "/" + key, 0.1f);
        // With empty text the field is only tapped and confirmed, which is how the empty-field
        // test uses it.
        if (!text.empty()) engine::InputInjector::Text(text);
        Step(0.05f);
        // Press and release are followed by steps of their own, so the panel sees the key go down
        // before it comes up.
        engine::InputInjector::KeyDown(engine::KeyCode::Return);
        Step(0.05f);
        engine::InputInjector::KeyUp(engine::KeyCode::Return);
        Step(0.1f);
    }
};

TEST_F(DebugPanelTest, ALevelNumberBuildsThatLevelOnItsTimeWithoutTouchingTheClock) {
    // Starts on another level, so that ending on 5 proves a change.
    DynamicData::Ins().SetLevelID(2);
    Enter("LevelIDInputField", "5");
    EXPECT_EQ(events, (std::vector<std::string>{"CHECK_LEVEL 5", "SHOW_LEVELID 5", "CHANGE_TIME 65"}));
    EXPECT_EQ(DynamicData::Ins().LevelID(), 5);
    EXPECT_EQ(DynamicData::Ins().allTime(), 65);
}

TEST_F(DebugPanelTest, ALevelBeyondTheLastBuildsLevelOneButShowsTheNumberEntered) {
    Enter("LevelIDInputField", "99");
    // Both level events carry the 99 that was typed, but the time is level 1's 61. Comparing the
    // whole vector also checks the order.
    EXPECT_EQ(events, (std::vector<std::string>{"CHECK_LEVEL 99", "SHOW_LEVELID 99", "CHANGE_TIME 61"}));
    EXPECT_EQ(DynamicData::Ins().allTime(), 61);
}

TEST_F(DebugPanelTest, AnEmptyLevelFieldDoesNothing) {
    // A value no level sets in these tests, so a reset would show.
    DynamicData::Ins().SetAllTime(42);
    Enter("LevelIDInputField", "");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(DynamicData::Ins().allTime(), 42);
}

struct TuningCase {
    const char* key;
    // A function and not a value, because it must be read again after the panel has written, and
    // DynamicData should not be touched while the cases are being registered.
    std::function<float()> read;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one DebugPanelTest already has.
class DebugPanelTuningTest : public DebugPanelTest, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(DebugPanelTuningTest, AFieldSetsItsValueAndTextThatIsNoNumberChangesNothing) {
    const float before = GetParam().read();
    Enter(GetParam().key, "abc");
    EXPECT_EQ(GetParam().read(), before);
    // Typed into the same field after the refused text, so this also shows that "abc" does not
    // spoil the next entry.
    Enter(GetParam().key, "7.25");
    EXPECT_FLOAT_EQ(GetParam().read(), 7.25f);
    EXPECT_TRUE(events.empty()) << "the tuning values reach nothing else";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DebugPanelTuningTest,
    ::testing::Values(TuningCase{"RotateSpeed", [] { return DynamicData::Ins().fRotateSpeed; }},
                      TuningCase{"RotateFinSpeed", [] { return DynamicData::Ins().fRotateFinSpeed; }},
                      TuningCase{"Distance", [] { return DynamicData::Ins().fDistance; }},
                      TuningCase{"ScaleInput", [] { return DynamicData::Ins().fScale; }},
                      TuningCase{"ScaleTimeInput", [] { return DynamicData::Ins().fScaleTime; }},
                      TuningCase{"DownForceInput", [] { return DynamicData::Ins().fDownForce; }}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(DebugPanelTest, TheMaterialFieldsSendOnlyTheirOwnPosition) {
    Enter("DynamicFriction", "0.5");
    Enter("StaticFriction", "0.25");
    Enter("Bounciness", "1");
    // The three positions are dynamic friction, static friction and bounciness, and -1 fills the
    // two that were not entered.
    EXPECT_EQ(events, (std::vector<std::string>{"CHANGE_MATERIAL 0.500000 -1.000000 -1.000000",
                                                "CHANGE_MATERIAL -1.000000 0.250000 -1.000000",
                                                "CHANGE_MATERIAL -1.000000 -1.000000 1.000000"}));
}

TEST_F(DebugPanelTest, TheAnimationButtonsChooseTheirVariant) {
    // Out of order, so the result must come from the button tapped and not from counting taps.
    for (int anim : {3, 1, 4, 2}) {
        const std::string name = "AnimBtn_" + std::to_string(anim);
        Tap("Main/Canvas3/GMView/Panel/Anims/AnimSlot_" + std::to_string(anim) + "/" + name);
        EXPECT_EQ(DynamicData::Ins().iAnimID, anim) << name;
    }
}

struct ParseCase {
    const char* text;
    bool valid;
    float value;
};

class DebugPanelParseTest : public ::testing::TestWithParam<ParseCase> {};

// What a field accepts when text reaches it whole (pasted, or typed into a field without a
// content type): the whole text must be the number.
TEST_P(DebugPanelParseTest, OnlyAWholeNumberIsAccepted) {
    const auto value = game::GMUIView::ParseFloat(GetParam().text);
    // Stops before the value is read if the outcome is wrong; for refused texts the value in the
    // case is unused.
    ASSERT_EQ(value.has_value(), GetParam().valid) << GetParam().text;
    if (value) {
        EXPECT_FLOAT_EQ(*value, GetParam().value);
    }
}

// Spaces around the number and a leading plus are allowed. The C library's float parsing takes
// "inf" and "nan" as numbers, so refusing them is a rule of its own.
INSTANTIATE_TEST_SUITE_P(Texts, DebugPanelParseTest,
                         ::testing::Values(ParseCase{"1.5", true, 1.5f}, ParseCase{" -2 ", true, -2.0f},
                                           ParseCase{"+3", true, 3.0f}, ParseCase{"1.5x", false, 0},
                                           ParseCase{"abc", false, 0}, ParseCase{"", false, 0},
                                           ParseCase{"inf", false, 0}, ParseCase{"nan", false, 0}));

TEST(DebugPanelParseIntTest, TheLevelFieldWantsADecimalInteger) {
    EXPECT_EQ(game::GMUIView::ParseInt("12"), 12);
    EXPECT_EQ(game::GMUIView::ParseInt("1.5"), std::nullopt);
    // Beyond the largest 32-bit int, 2147483647: it must be refused, not wrapped or cut down.
    EXPECT_EQ(game::GMUIView::ParseInt("99999999999"), std::nullopt);
    EXPECT_EQ(game::GMUIView::ParseInt("7a"), std::nullopt);
}

}  // namespace
