/*
 * Drives a Slider with injected pointer input and with its setters, then checks its value, the
 * anchors of its fill and handle, and what its listener heard. SetUp builds the widget tree anew
 * for each test. Pointer input goes in through InputInjector and is followed by Step, which runs
 * the frames that act on it. Expected values come from the pointer's distance along the 400-unit
 * track, scaled to the slider's range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScreen.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Slider.h"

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

// A 400 x 40 slider in the middle of a 1080 x 1920 screen (a unit a pixel): its track spans
// x 340..740 and y 940..980, with a fill and a 40-unit handle in "Handle Slide Area".
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("Canvas");
        GameObject* root = MakeImage("Slider", canvas->gameObject(), Box({0, 0}, {400, 40}))->gameObject();
        slider = root->AddComponent<Slider>();
        GameObject* fillArea = MakeElement("Fill Area", root, Fill());
        fill = RectTransform::Of(MakeImage("Fill", fillArea, Fill())->gameObject());
        GameObject* area = MakeElement("Handle Slide Area", root, Fill());
        handle = RectTransform::Of(MakeImage("Handle", area, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 0}})->gameObject());
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->onValueChanged().AddListener([this](float v) { heard.push_back(v); });
        // Parks the pointer well off the slider, so a test starts with nothing hovered or pressed.
        InputInjector::PointerMove({100, 100});
        Step();
    }
    void Step(int frames = 1) { engine.StepFrames(frames, DT); }

    // Declared before the engine, so the screen is set up first and outlives it.
    ScopedScreen screen{1080, 1920};
    Engine engine;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> heard;
};

struct ClickCase {
    const char* name;
    SliderDirection direction;
    float min, max;
    bool whole;
    glm::vec2 press;
    float expected;
};

// The value is min + (distance along the track / its length) * (max - min). For the range 10..20,
// x 640 is 300 of 400 along, so 10 + 0.75 * 10 = 17.5. Bottom to top, y 970 is 30 above the lower
// edge at 940, and 30 / 40 = 0.75.
TEST_F(SliderTest, PressOnTheTrackJumpsThere) {
    const ClickCase cases[] = {
        {"a quarter along", SliderDirection::LeftToRight, 0, 1, false, {440, 960}, 0.25f},
        {"right by the far end", SliderDirection::LeftToRight, 0, 100, true, {739.9f, 960}, 100.0f},
        {"bottom to top uses the height", SliderDirection::BottomToTop, 0, 1, false, {400, 970}, 0.75f},
        {"right to left counts from the right", SliderDirection::RightToLeft, 0, 1, false, {440, 960}, 0.75f},
        {"a range", SliderDirection::LeftToRight, 10, 20, false, {640, 960}, 17.5f},
        {"whole numbers round", SliderDirection::LeftToRight, 0, 4, true, {560, 960}, 2.0f},  // 2.2
        {"whole numbers round up", SliderDirection::LeftToRight, 0, 4, true, {610, 960}, 3.0f},  // 2.7
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One slider serves all the cases, so each of them sets every property the one before may
        // have changed.
        slider->SetDirection(c.direction);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        // Set last, once the range is final. It also takes a horizontal handle back to its
        // starting end, clear of the press: a press on the handle would keep the value instead of
        // jumping.
        slider->SetValueWithoutNotify(c.min);
        InputInjector::Tap(c.press);
        Step(2);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
    }
}

TEST_F(SliderTest, DragFollowsThePointerAndListenersHearEachChange) {
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    InputInjector::PointerDown({340, 960});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0);
    // 5 of 400 on a range of 10 is 0.125, which rounds to 0, so the listener hears nothing of this
    // move.
    InputInjector::PointerMove({345, 960});  // under the drag threshold, and still followed
    Step();
    InputInjector::PointerMove({500, 960});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 4);  // 160 of 400
    InputInjector::PointerMove({520, 1200});  // off the slider vertically: still dragging
    Step();
    InputInjector::PointerUp({520, 1200});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 5);  // 4.5 rounds up
    // Two entries for three moves: a move that leaves the rounded value as it was is not
    // announced.
    EXPECT_EQ(heard, (std::vector<float>{4, 5}));
    // The fill reaches the value, the handle sits at it.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.5f);
    EXPECT_FLOAT_EQ(handle->anchorMax().x, 0.5f);
}

TEST_F(SliderTest, GrabbingTheHandleDoesNotJump) {
    slider->SetValue(0.5f);  // handle centred at x 540
    Step();
    InputInjector::PointerDown({550, 960});  // 10 right of the handle's centre
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // The grab offset of 10 is kept, so the handle's centre goes to 640: 300 of 400 is 0.75.
    // Without the offset the value would be 0.775.
    InputInjector::PointerMove({650, 960});
    Step();
    InputInjector::PointerUp({650, 960});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);  // moved by the 100 the pointer moved
}

TEST_F(SliderTest, ValuesFromCodeAreClampedAndANonInteractableSliderIgnoresThePointer) {
    // The maximum is still the default 1, so the range becomes -1..1 and the values 5 and -3 fall
    // outside it on either side.
    slider->SetMinValue(-1);
    slider->SetValue(5);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->value(), -1);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
    slider->SetInteractable(false);
    InputInjector::Tap({740, 960});
    Step(2);
    EXPECT_FLOAT_EQ(slider->value(), -1);
}

}  // namespace
}  // namespace engine
