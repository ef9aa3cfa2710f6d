/*
 * Taps on a dropdown through injected input and checks how its list opens, how choosing or
 * dismissing closes it, and how values set from code are limited. SetUp builds the control, its
 * list template and a button on a second canvas, then runs a frame before the first tap. The tests
 * go through Click, which also steps the engine, and then read the value, the caption and the two
 * records the listeners fill, heard and belowClicks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScreen.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeElement;
using uitest::MakeImage;
using uitest::Placement;
using uitest::ScopedScreen;

using uitest::DT;

using uitest::Box;
using uitest::Fill;
// Full width along the parent's top edge, `height` tall.
Placement TopStrip(float height) { return {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, height}}; }

// A 300 x 60 dropdown in the middle of a 1080 x 1920 screen (y 930..990) whose template hangs
// 300 below it: Template > Viewport (clipped) > Content > Item (a Toggle, 60 tall) > Item Label.
// A button on another canvas sits where a press "outside" lands.
class DropdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("Canvas");
        GameObject* root = MakeImage("Dropdown", canvas->gameObject(), Box({0, 0}, {300, 60}))->gameObject();
        dropdown = root->AddComponent<Dropdown>();
        caption = MakeElement("Label", root, Fill())->AddComponent<Text>();
        // With raycasts off the text is no target itself, so a tap on the caption hits the
        // control's image behind it.
        caption->SetRaycastTarget(false);
        // Anchored to the control's bottom edge with the pivot at its own top: it starts at y 930
        // and reaches down to 630.
        GameObject* templ = MakeImage("Template", root, {{0, 0}, {1, 0}, {0.5f, 1.0f}, {0, 0}, {0, 300}})->gameObject();
        GameObject* viewport = MakeElement("Viewport", templ, Fill());
        viewport->AddComponent<RectMask2D>();
        GameObject* content = MakeElement("Content", viewport, TopStrip(60));
        GameObject* item = MakeImage("Item", content, TopStrip(60))->gameObject();
        item->AddComponent<Toggle>();
        Text* itemLabel = MakeElement("Item Label", item, Fill())->AddComponent<Text>();
        itemLabel->SetRaycastTarget(false);
        // Handed over once the whole subtree is built, as the item label given below is part of
        // it.
        dropdown->SetTemplate(templ);
        dropdown->SetCaptionText(caption);
        dropdown->SetItemText(itemLabel);
        dropdown->AddOptions({"A", "B", "C"});
        // Connected after the options are added, so heard holds only changes from here on.
        dropdown->onValueChanged().AddListener([this](int v) { heard.push_back(v); });

        Canvas* other = MakeCanvas("Other", 10);
        // Centred at 960 - 600 = 360, so it covers y 310..410, well below the open list, which
        // ends at 750.
        Button* below = MakeImage("Below", other->gameObject(), Box({0, -600}, {300, 100}))->gameObject()->AddComponent<Button>();
        below->onClick().AddListener([this] { ++belowClicks; });
        // The pointer is parked away from both controls, and one frame runs before a test starts.
        InputInjector::PointerMove({100, 1800});
        Step();
    }
    void Step(int frames = 1) { engine.StepFrames(frames, DT); }
    // The two frames give the press, the release and what they set off time to be handled before
    // the caller checks.
    void Click(glm::vec2 p) {
        InputInjector::Tap(p);
        Step(2);
    }

    // Declared before the engine so that the screen size is set first and outlives it. The
    // pointers below refer to objects in the engine's scene and own nothing.
    ScopedScreen screen{1080, 1920};
    Engine engine;
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> heard;
    int belowClicks = 0;
};

TEST_F(DropdownTest, OpensAListOfTheOptionsOverEverything) {
    EXPECT_EQ(caption->text(), "A");
    EXPECT_FALSE(dropdown->templateObject()->activeSelf());
    Click({540, 960});
    ASSERT_TRUE(dropdown->IsExpanded());
    for (int i = 0; i < 3; ++i) {
        GameObject* item = dropdown->Item(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetComponentInChildren<Text>()->text(), std::string(1, char('A' + i)));
        // Only the item for the current value, 0 at the start, is switched on.
        EXPECT_EQ(item->GetComponent<Toggle>()->isOn(), i == 0);
    }
    // The open list answers to a canvas with its own sorting order, which is what lifts it above
    // the other canvas.
    Canvas* popup = RectTransform::Of(dropdown->list())->canvas();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->sortingOrder(), Dropdown::POPUP_SORTING_ORDER);
    // Hung below the control, shrunk to its three items.
    const ScreenRect shown = RectTransform::Of(dropdown->list())->GetScreenRect();
    EXPECT_NEAR(shown.Top(), 930.0f, 0.01f);
    // Three items of 60 make 180, less than the template's 300.
    EXPECT_NEAR(shown.height, 180.0f, 0.01f);
    EXPECT_NEAR(shown.width, 300.0f, 0.01f);
    // The list on show is a separate object; the template stays inactive even while the list is
    // open.
    EXPECT_FALSE(dropdown->templateObject()->activeSelf());
}

TEST_F(DropdownTest, ChoosingAnItemSetsTheValueAndCloses) {
    Click({540, 960});
    Click({540, 840});  // the second item: 870..810
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(caption->text(), "B");
    EXPECT_EQ(heard, std::vector<int>{1});
    // Open again: the chosen one is marked; choosing it again changes nothing.
    Click({540, 960});
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_TRUE(dropdown->Item(1)->GetComponent<Toggle>()->isOn());
    Click({540, 840});
    EXPECT_FALSE(dropdown->IsExpanded());
    // The second choice closed the list but raised no event, as the value was already 1.
    EXPECT_EQ(heard, std::vector<int>{1});
}

TEST_F(DropdownTest, ClickingOutsideClosesWithoutChoosingOrClickingWhatIsUnder) {
    Click({540, 960});
    ASSERT_TRUE(dropdown->IsExpanded());
    Click({540, 360});  // over the other canvas's button
    EXPECT_FALSE(dropdown->IsExpanded());
    // The press that closes the list is used up by that and does not reach the button under it.
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_TRUE(heard.empty());
    Click({540, 360});  // closed: the button works again
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(DropdownTest, ValuesFromCodeAreClampedToTheOptions) {
    // Valid indices are 0..2, so 7 becomes 2, and the listener is told the clamped value.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "C");
    dropdown->SetValueWithoutNotify(0);
    // The silent change back to 0 adds no entry, so only the 2 is there.
    EXPECT_EQ(heard, std::vector<int>{2});
    dropdown->ClearOptions();
    EXPECT_EQ(caption->text(), "");
}

}  // namespace
}  // namespace engine
