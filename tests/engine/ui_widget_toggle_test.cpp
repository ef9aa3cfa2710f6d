/*
 * Clicks a row of Toggles through injected taps and checks their state, their checkmarks and the
 * order in which listeners hear of changes, first for a toggle alone and then for three in a
 * ToggleGroup. All the listeners write to one shared log, where "2-" means toggle 2 went off and
 * "0+" that toggle 0 went on. That single log is what lets a test check order across toggles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScreen.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::Placement;
using uitest::ScopedScreen;

using uitest::DT;

using uitest::Box;

// Three 100 x 100 toggles side by side at screen x 340, 540 and 740, each with a checkmark.
class ToggleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("Canvas");
        for (int i = 0; i < 3; ++i) {
            // Offsets from the canvas centre at x 540: -200, 0 and 200 give the screen positions
            // that Click computes again, so the two must change together.
            GameObject* go = MakeImage("Toggle" + std::to_string(i), canvas->gameObject(), Box({-200.0f + 200 * i, 0}, {100, 100}))->gameObject();
            Image* check = MakeImage("Checkmark", go, Box({0, 0}, {60, 60}));
            Toggle* t = go->AddComponent<Toggle>();
            t->SetGraphic(check);
            t->onValueChanged().AddListener([this, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(t);
        }
        InputInjector::PointerMove({100, 100});
        Step();
    }
    void Step(int frames = 1) { engine.StepFrames(frames, DT); }
    void Click(int i) {
        InputInjector::Tap({340.0f + 200 * i, 960});
        Step(2);
    }

    ScopedScreen screen{1080, 1920};
    Engine engine;
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
};

TEST_F(ToggleTest, ClickFlipsItAndTheCheckmarkFollows) {
    Toggle* t = toggles[0];
    ASSERT_TRUE(t->isOn());
    Click(0);
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(t->graphic()->enabled());
    Click(0);
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(t->graphic()->enabled());
    // The checkmark follows a silent change too, but the log below holds just the two clicks.
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t->graphic()->enabled());
    EXPECT_EQ(heard, (std::vector<std::string>{"0-", "0+"}));
    t->SetInteractable(false);
    // The toggle is off at this point, so a click that got through would turn it on.
    Click(0);
    EXPECT_FALSE(t->isOn());
}

TEST_F(ToggleTest, AGroupKeepsExactlyOneOn) {
    ToggleGroup* group = toggles[0]->gameObject()->parent()->AddComponent<ToggleGroup>();
    for (Toggle* t : toggles) t->SetGroup(group);
    // Each toggle that joined while on turned the others off: the last one is left on.
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[2]});
    // Drops whatever was logged while the toggles joined, so the next check sees the click alone.
    heard.clear();
    Click(0);
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[0]});
    // The toggle that loses its place is announced before the one that takes it.
    EXPECT_EQ(heard, (std::vector<std::string>{"2-", "0+"}));
    EXPECT_FALSE(toggles[2]->graphic()->enabled());
    Click(0);  // the one that is on stays on
    EXPECT_TRUE(toggles[0]->isOn());
    // Until this is set, a click cannot turn off the group's last active toggle; afterwards the
    // same click leaves none on.
    group->SetAllowSwitchOff(true);
    Click(0);
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
}  // namespace engine
