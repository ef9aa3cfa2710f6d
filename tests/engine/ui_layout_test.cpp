/*
 * Checks the numbers behind UI layout: how a canvas gets its scale from the screen, and where
 * anchored elements land in screen pixels. The tests set a screen size, make an engine and a
 * canvas, place elements in canvas units and compare their rectangles with values worked out by
 * hand. Several compare two routes to the same answer, the rectangle a RectTransform computes on
 * demand and the bounds that Canvas::UpdateLayout writes into the canvas's frame. The frame has to
 * be laid out again after a change before its items are read.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "UiTestScreen.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasFrame.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeElement;
using uitest::Placement;
using uitest::ScopedScreen;

// Compares in screen pixels; the tolerance of 0.02 takes up the rounding of scale factors such as
// 1.18519, which are written to five decimals.
void ExpectRect(const ScreenRect& actual, const ScreenRect& expected, const std::string& what) {
    constexpr float EPS = 0.02f;
    EXPECT_NEAR(actual.x, expected.x, EPS) << what;
    EXPECT_NEAR(actual.y, expected.y, EPS) << what;
    EXPECT_NEAR(actual.width, expected.width, EPS) << what;
    EXPECT_NEAR(actual.height, expected.height, EPS) << what;
}

// One screen size and match with the pixels per canvas unit they must give. The element placement
// test runs over the same table.
struct ScaleCase {
    int width, height;
    float match;
    float factor;
};

// Reference 1080 x 1920: a half-size phone scales by half whatever the match; a landscape
// window follows its width (match 0), its height (1) or their geometric mean (0.5).
const ScaleCase kScales[] = {
    {540, 960, 0.0f, 0.5f},      {540, 960, 0.5f, 0.5f},      {540, 960, 1.0f, 0.5f},
    {1280, 720, 0.0f, 1.18519f}, {1280, 720, 0.5f, 0.66667f}, {1280, 720, 1.0f, 0.375f},
    {1080, 1920, 0.0f, 1.0f},    {1080, 1920, 0.5f, 1.0f},    {1080, 1920, 1.0f, 1.0f},
};

// The factor is the width ratio to the power (1 - match) times the height ratio to the power
// match. For 1280 x 720 the ratios are 1.18519 and 0.375, and at match 0.5 the square root of
// their product is 0.66667.
TEST(CanvasScaler, BlendsWidthAndHeightRatiosInLogSpace) {
    for (const ScaleCase& c : kScales) {
        // Declared before the engine, so the size is in place when the engine and canvas are made,
        // and the engine is destroyed before the screen goes out of scope.
        ScopedScreen screen(c.width, c.height);
        Engine engine;
        Canvas* canvas = MakeCanvas("Canvas", 0, c.match);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f) << what;
        // The canvas is the screen measured in its own units: 1280 x 720 at 0.66667 pixels per
        // unit is 1920 x 1080.
        EXPECT_NEAR(canvas->size().x, c.width / c.factor, 0.05f) << what;
        EXPECT_NEAR(canvas->size().y, c.height / c.factor, 0.05f) << what;
    }
}

// Expand keeps the whole reference layout on screen whichever way the window leans; Shrink fills
// the window.
TEST(CanvasScaler, ExpandFitsTheReferenceAndShrinkFillsTheWindow) {
    struct Case {
        int width, height;
        ScreenMatchMode mode;
        glm::vec2 canvas;
    };
    // Expand takes the smaller of the two ratios and Shrink the larger. At 1080 x 2400 they are 1
    // and 1.25, so Expand leaves the canvas at 1080 x 2400 and Shrink gives 864 x 1920.
    const Case cases[] = {
        {540, 960, ScreenMatchMode::Expand, {1080, 1920}},
        {1280, 720, ScreenMatchMode::Expand, {3413.33f, 1920}},
        {1080, 2400, ScreenMatchMode::Expand, {1080, 2400}},
        {1280, 720, ScreenMatchMode::Shrink, {1080, 607.5f}},
        {1080, 2400, ScreenMatchMode::Shrink, {864, 1920}},
    };
    for (const Case& c : cases) {
        ScopedScreen screen(c.width, c.height);
        Engine engine;
        Canvas* canvas = MakeCanvas("Canvas", 0, 0.0f);
        canvas->GetComponent<CanvasScaler>()->SetScreenMatchMode(c.mode);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NEAR(canvas->size().x, c.canvas.x, 0.05f) << what;
        EXPECT_NEAR(canvas->size().y, c.canvas.y, 0.05f) << what;
    }
}

TEST(CanvasScaler, ConstantPixelSizeAndNoScalerIgnoreTheScreen) {
    ScopedScreen screen(1280, 720);
    Engine engine;
    // With no scaler a canvas unit is one pixel, so the canvas is as large as the screen.
    Canvas* plain = GameObject::Create("Plain")->AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(plain->scaleFactor(), 1.0f);
    EXPECT_EQ(plain->size(), glm::vec2(1280, 720));
    Canvas* constant = MakeCanvas("Constant");
    CanvasScaler* scaler = constant->GetComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaleMode::ConstantPixelSize);
    // Two pixels per unit halve the canvas to 640 x 360; the reference resolution plays no part in
    // this mode.
    scaler->SetScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(constant->scaleFactor(), 2.0f);
    EXPECT_EQ(constant->size(), glm::vec2(640, 360));
}

// Where each element must land, written from the screen's edges: W, H the screen in pixels,
// s the pixels per canvas unit.
struct ElementCase {
    const char* name;
    // In order: lower anchor, upper anchor, pivot, anchored position, size delta.
    Placement placement;
    // W and H are already pixels, so only canvas lengths are multiplied by s. For the top-left
    // element at 1280 x 720 and s 2/3, the bottom edge is 720 - 80 * 2/3, about 666.67: 30 units
    // down to the pivot and 50 more for the height.
    std::function<ScreenRect(float W, float H, float s)> expected;
};

// Where the anchors coincide on an axis, the size delta is the size; where they are apart, it is
// added to the distance between them. The bottom bar's delta of -100 thus gives W - 100 * s, and
// its centred pivot splits the loss into 50 units on each side.
const ElementCase kElements[] = {
    {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
     [](float W, float H, float s) { return ScreenRect{W / 2 - 100 * s, H / 2 - 50 * s, 200 * s, 100 * s}; }},
    {"top-left, pivot top-left", {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}},
     [](float, float H, float s) { return ScreenRect{20 * s, H - 80 * s, 100 * s, 50 * s}; }},
    {"bottom-right, pivot centre", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-60, 40}, {40, 20}},
     [](float W, float, float s) { return ScreenRect{W - 80 * s, 30 * s, 40 * s, 20 * s}; }},
    {"stretched both ways with offsets", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}},
     // offsetMin (10, 20), offsetMax (-30, -40)
     [](float W, float H, float s) { return ScreenRect{10 * s, 20 * s, W - 40 * s, H - 60 * s}; }},
    {"bottom bar stretched across", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-100, 80}},
     [](float W, float, float s) { return ScreenRect{50 * s, 10 * s, W - 100 * s, 80 * s}; }},
    {"right column, pivot right", {{1, 0.25f}, {1, 0.75f}, {1, 0.5f}, {-5, 0}, {30, 0}},
     [](float W, float H, float s) { return ScreenRect{W - 35 * s, H / 4, 30 * s, H / 2}; }},
};

TEST(RectTransformLayout, PlacesAnchoredPivotedAndStretchedElementsOnEveryScreen) {
    for (const ScaleCase& screenCase : kScales) {
        ScopedScreen screen(screenCase.width, screenCase.height);
        Engine engine;
        Canvas* canvas = MakeCanvas("Canvas", 0, screenCase.match);
        const float W = float(screenCase.width), H = float(screenCase.height), s = screenCase.factor;
        for (const ElementCase& c : kElements) {
            GameObject* go = MakeElement(c.name, canvas->gameObject(), c.placement);
            const std::string what = std::string(c.name) + " at " + std::to_string(screenCase.width) + "x" +
                                     std::to_string(screenCase.height) + " match " + std::to_string(screenCase.match);
            ExpectRect(RectTransform::Of(go)->GetScreenRect(), c.expected(W, H, s), what);
            // The canvas's own layout pass agrees with the on-demand maths.
            go->AddComponent<Image>();
            canvas->UpdateLayout();
            // Stops here on an empty frame, because back() on an empty container is undefined.
            ASSERT_FALSE(canvas->Frame().Items().empty());
            ExpectRect(canvas->Frame().Items().back().bounds, c.expected(W, H, s), what + " (layout pass)");
            Destroy(go);
            // No frame is stepped inside this loop, so the element is also switched off, which
            // keeps it out of the next layout pass.
            go->SetActive(false);
        }
    }
}

TEST(RectTransformLayout, LandscapeMeanMatchInNumbers) {
    ScopedScreen screen(1280, 720);
    Engine engine;
    Canvas* canvas = MakeCanvas("Canvas", 0, 0.5f);  // 2/3 pixel per unit, canvas 1920 x 1080
    RectTransform* panel = RectTransform::Of(
        MakeElement("Panel", canvas->gameObject(), {{0, 1}, {0, 1}, {0, 1}, {30, -60}, {300, 150}}));
    // The left edge is 30 * 2/3 = 20. The bottom edge is 1080 - 60 - 150 = 870 units, which is 580
    // pixels.
    ExpectRect(panel->GetScreenRect(), {20, 580, 200, 100}, "panel");
    RectTransform* badge =
        RectTransform::Of(MakeElement("Badge", panel->gameObject(), {{1, 0}, {1, 0}, {1, 0}, {-15, 15}, {60, 30}}));
    // The badge's right edge is 15 units inside the panel's, at 315, so its left edge is at 255
    // units or 170 pixels. Its bottom is 870 + 15 = 885 units or 590 pixels.
    ExpectRect(badge->GetScreenRect(), {170, 590, 40, 20}, "badge in the panel's bottom-right corner");
    // The local rect is measured from the pivot in canvas units; with the pivot at the
    // bottom-right corner it runs from x -60 to 0.
    EXPECT_EQ(badge->rect(), (UiRect{-60, 0, 60, 30}));
}

// The screen equals the reference size, so the scale is 1 and canvas units can be read as pixels
// until a test changes the size. The members build on one another in the order declared: screen,
// engine, canvas, root.
class RectTransformTest : public ::testing::Test {
protected:
    ScopedScreen screen{1080, 1920};
    Engine engine;
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* root = canvas->gameObject();
};

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionAreTheSameThing) {
    RectTransform* rt = RectTransform::Of(MakeElement("TopLeft", root, {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}}));
    // The canvas's pivot is its middle, so the top-left anchor sits at (-540, 960).
    EXPECT_EQ(glm::vec2(rt->transform()->localPosition()), glm::vec2(-520, 930));
    // What a position tween does.
    rt->transform()->SetLocalPosition(rt->transform()->localPosition() + glm::vec3(5, -10, 0));
    // The anchored position follows the transform: (20, -30) moved by (5, -10). The bottom edge is
    // then 1920 - 40 - 50 = 1830.
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(25, -40));
    ExpectRect(rt->GetScreenRect(), {25, 1830, 100, 50}, "moved by its transform");
    rt->SetAnchoredPosition({0, 0});
    EXPECT_EQ(glm::vec2(rt->transform()->localPosition()), glm::vec2(-540, 960));
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().z, 0.0f);
}

TEST_F(RectTransformTest, ResizingTheWindowKeepsAnchoredPositionsAndMovesLocalPositions) {
    RectTransform* rt = RectTransform::Of(MakeElement("TopLeft", root, {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}}));
    engine.Step(1.0f / 60.0f);
    Screen::Set(1280, 720);  // canvas 1080 x 607.5 at match 0
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(20, -30));
    // The local position is measured from the canvas's middle, so its y drops from 930 to 273.75
    // although the anchored position stays the same.
    EXPECT_NEAR(rt->transform()->localPosition().y, 607.5f / 2 - 30, 1e-3f);
    const float s = 1280.0f / 1080.0f;
    ExpectRect(rt->GetScreenRect(), {20 * s, 720 - 80 * s, 100 * s, 50 * s}, "after the resize");
}

TEST_F(RectTransformTest, NewAnchorsOrPivotKeepAnchoredPositionAndSizeDelta) {
    RectTransform* rt = RectTransform::Of(MakeElement("E", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {100, 100}}));
    // The size delta and offset are kept, so the rectangle itself moves: its centre goes to (1090,
    // 1930) and its lower left corner to (1040, 1880).
    rt->SetAnchors({1, 1}, {1, 1});
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(10, 10));
    ExpectRect(rt->GetScreenRect(), {1080 - 40, 1920 - 40, 100, 100}, "re-anchored to the top-right");
    // The pivot point stays at (1090, 1930) and the rectangle shifts around it by half its size.
    // The result lies wholly off the screen and is not clipped to it.
    rt->SetPivot({0, 0});
    ExpectRect(rt->GetScreenRect(), {1090, 1930, 100, 100}, "pivot moved to the corner");
}

TEST_F(RectTransformTest, OffsetsEdgesAndSizesWithCurrentAnchors) {
    RectTransform* rt = RectTransform::Of(MakeElement("E", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}));
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), glm::vec2(-30, -40));
    ExpectRect(rt->GetScreenRect(), {10, 20, 1040, 1860}, "inset by the offsets");

    // The anchors stay stretched across the 1080 unit parent, so a width of 500 is stored as a
    // size delta of -580.
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 500);
    EXPECT_FLOAT_EQ(rt->rect().width, 500);
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 500 - 1080);

    // Unlike the call above, this one changes the anchors: both y anchors go to the top edge. The
    // top is then at 1820 and the bottom at 1620; x is untouched until the Left call.
    rt->SetInsetAndSizeFromParentEdge(RectEdge::Top, 100, 200);
    EXPECT_EQ(rt->anchorMin().y, 1.0f);
    EXPECT_EQ(rt->anchorMax().y, 1.0f);
    EXPECT_NEAR(rt->GetScreenRect().Top(), 1920 - 100, 1e-3f);
    EXPECT_NEAR(rt->GetScreenRect().height, 200, 1e-3f);
    rt->SetInsetAndSizeFromParentEdge(RectEdge::Left, 50, 300);
    ExpectRect(rt->GetScreenRect(), {50, 1620, 300, 200}, "left and top edges");

    // Undoes the edge anchors set above as well as the sizes, so the element covers its parent
    // again.
    rt->StretchToParent();
    ExpectRect(rt->GetScreenRect(), {0, 0, 1080, 1920}, "stretched over the canvas");
}

TEST_F(RectTransformTest, ChildrenOfPlainObjectsAreLaidOutAgainstTheNearestRect) {
    GameObject* group = GameObject::Create("Group", root);  // no RectTransform
    group->transform()->SetLocalPosition({300, 300, 0});    // a plain object's own position does not count
    RectTransform* rt = RectTransform::Of(MakeElement("E", group, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}}));
    ExpectRect(rt->GetScreenRect(), {10, 10, 50, 50}, "against the canvas");
    rt->gameObject()->AddComponent<Image>();
    canvas->UpdateLayout();
    // One item, the child's: the group between them has no graphic and adds nothing to the frame.
    ASSERT_EQ(canvas->Frame().Items().size(), 1u);
    ExpectRect(canvas->Frame().Items()[0].bounds, {10, 10, 50, 50}, "layout pass");
}

TEST_F(RectTransformTest, RotationAndScaleMapTheCorners) {
    RectTransform* rt = RectTransform::Of(MakeElement("E", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}));
    rt->transform()->SetLocalEulerAngles({0, 0, 90});
    std::array<glm::vec3, 4> corners;
    rt->GetWorldCorners(corners);
    // A quarter turn anticlockwise takes the bottom-left corner (-100, -50) to (50, -100).
    EXPECT_NEAR(corners[0].x, 540 + 50, 1e-3f);
    EXPECT_NEAR(corners[0].y, 960 - 100, 1e-3f);
    // The screen rectangle is the upright box around the turned corners, so 200 x 100 becomes 100
    // x 200 about the same centre, (540, 960).
    ExpectRect(rt->GetScreenRect(), {490, 860, 100, 200}, "turned on its side");
    // Each point is 90 pixels from the centre. The first would miss the unturned rectangle and the
    // second would hit it, so the test must follow the rotation.
    EXPECT_TRUE(rt->ContainsScreenPoint({540, 1050}));
    EXPECT_FALSE(rt->ContainsScreenPoint({630, 960}));

    rt->transform()->SetLocalEulerAngles({0, 0, 0});
    rt->transform()->SetLocalScale({2, 0.5f, 1});
    ExpectRect(rt->GetScreenRect(), {340, 935, 400, 50}, "scaled about the pivot");
    glm::vec2 local;
    // The point is on the right edge, 200 pixels from the pivot; dividing by the x scale of 2
    // gives 100, the unscaled half width.
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({740, 960}, local));
    EXPECT_NEAR(local.x, 100, 1e-3f);
}

TEST_F(RectTransformTest, InactiveBranchesAreLeftOutOfTheFrame) {
    GameObject* panel = uitest::MakeImage("Panel", root, {})->gameObject();
    uitest::MakeImage("Child", panel, {});
    uitest::MakeImage("Sibling", root, {});
    canvas->UpdateLayout();
    EXPECT_EQ(canvas->Frame().Items().size(), 3u);
    // Switching off the panel takes its child with it, so two of the three items go. The frame is
    // a result of the last layout pass and is laid out again before it is read.
    panel->SetActive(false);
    canvas->UpdateLayout();
    ASSERT_EQ(canvas->Frame().Items().size(), 1u);
    EXPECT_EQ(canvas->Frame().Items()[0].rectTransform->gameObject()->GetName(), "Sibling");
}

// The layout pass reads each element's RectTransform through a pointer its object keeps: a
// destroyed one must stop counting and one added later must be found.
TEST_F(RectTransformTest, ADestroyedRectStopsCountingAndANewOneIsFound) {
    GameObject* group = MakeElement("Group", root, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300}});
    RectTransform* groupRect = RectTransform::Of(group);
    ASSERT_NE(groupRect, nullptr);
    EXPECT_EQ(group->GetComponent<RectTransform>(), groupRect);
    EXPECT_EQ(group->GetComponentInParent<RectTransform>(), groupRect);
    Image* child = uitest::MakeImage("Child", group, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}});
    canvas->UpdateLayout();
    ASSERT_EQ(canvas->Frame().Items().size(), 1u);
    EXPECT_EQ(canvas->Frame().Items()[0].graphic, child);
    ExpectRect(canvas->Frame().Items()[0].bounds, {110, 110, 50, 50}, "inside the group");

    Destroy(groupRect);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(RectTransform::Of(group), nullptr);
    // With the group's own rect gone, the search goes on up to the canvas's.
    EXPECT_EQ(group->GetComponentInParent<RectTransform>(), canvas->GetComponent<RectTransform>());
    canvas->UpdateLayout();
    ASSERT_EQ(canvas->Frame().Items().size(), 1u);
    ExpectRect(canvas->Frame().Items()[0].bounds, {10, 10, 50, 50}, "a plain group now: against the canvas");

    // Of found nothing above, so Require has to add a component here; Of must then return that
    // same one.
    RectTransform* again = RectTransform::Require(group);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(RectTransform::Of(group), again);
    again->SetAnchors({0, 0}, {0, 0});
    again->SetPivot({0, 0});
    again->SetSizeDelta({300, 300});
    again->SetAnchoredPosition({200, 200});
    canvas->UpdateLayout();
    ASSERT_EQ(canvas->Frame().Items().size(), 1u);
    // The child's own values were never touched: 200 from the new rect plus 10 of its own gives
    // 210.
    ExpectRect(canvas->Frame().Items()[0].bounds, {210, 210, 50, 50}, "inside the group's new rect");
}

}  // namespace
}  // namespace engine
