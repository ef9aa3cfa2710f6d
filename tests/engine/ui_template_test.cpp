/*
 * Builds UI object trees from JSON templates and checks that the values reach the components, that
 * the result lays out, takes clicks and draws, and that unusable values give warnings instead of
 * stopping the build. The fixture registers the component types and points the resource store at
 * the fixtures folder; both have to be done before a template is instantiated. Template::Parse
 * turns the text into a source, Instantiate makes the objects, and the tests then look those up by
 * path. Screen positions are checked in pixels, at half the size of the units in the template.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiTestScreen.h"
#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/render2d/Renderer2D.h"
#include "engine/res/Resources.h"
#include "engine/res/Sprite.h"
#include "engine/res/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

namespace engine {
namespace {

// The directory macro has to be defined by the build as a string; the sprite paths in the
// templates are looked up under this folder.
const std::string FIXTURES = std::string(CUBEPAIRS_TEST_DIR) + "/engine/fixtures";

// A small screen using every core component and both kinds of sprite path.
const char* kScreen = R"json(
// Comments are allowed in templates.
{"name": "Canvas3",
 "components": [
   {"type": "RectTransform"},
   {"type": "CanvasScaler", "properties": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}},
   {"type": "Canvas", "properties": {"sortingOrder": 3}}],
 "children": [
   {"name": "Panel",
    "components": [
      {"type": "RectTransform", "properties": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [40, 100], "offsetMax": [-40, -100]}},
      {"type": "Image", "properties": {"sprite": "Pictures/panel", "type": "Sliced", "color": "#336699FF", "fillCenter": false}},
      {"type": "Mask", "properties": {"showMaskGraphic": false}},
      {"type": "CanvasGroup", "properties": {"alpha": 0.5, "interactable": true, "blocksRaycasts": true}}],
    "children": [
      {"name": "Bar", "transform": {"position": [0, 300, 0]},
       "components": [
         {"type": "RectTransform", "properties": {"sizeDelta": [480, 80]}},
         {"type": "Image", "properties": {"sprite": "Atlas/hall#bar", "type": "Filled", "fillMethod": "Horizontal",
                                          "fillOrigin": 1, "fillAmount": 0.25, "raycastTarget": false}}]},
      {"name": "Title",
       "components": [
         {"type": "RectTransform", "properties": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -20], "sizeDelta": [0, 120]}},
         {"type": "Text", "properties": {"text": "<color=#FF4040>Cube</color> Pairs", "fontSize": 64, "alignment": "MiddleCenter",
                                         "horizontalOverflow": "Overflow", "lineSpacing": 1.2, "outlineColor": "#000000FF",
                                         "outlineDistance": 2, "color": "#FFEE00FF"}}]},
      {"name": "BtnStart",
       "components": [
         {"type": "RectTransform", "properties": {"anchoredPosition": [0, -200], "sizeDelta": [400, 140]}},
         {"type": "Image", "properties": {"preserveAspect": true}},
         {"type": "Button", "properties": {"interactable": true, "pressedColor": "#808080FF", "fadeDuration": 0,
                                           "targetGraphic": "Panel/BtnStart/Label:Text"}}],
       "children": [
         {"name": "Label", "components": [
           {"type": "RectTransform", "properties": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
           {"type": "Text", "properties": {"text": "Start", "raycastTarget": false, "wrap": false}}]}]}]}]}
)json";

class UiTemplateTest : public ::testing::Test {
protected:
    // Runs after the members below are constructed, so the store it configures already belongs to
    // a live engine.
    void SetUp() override {
        RegisterUiComponents();
        store.SetRoot(FIXTURES);
    }
    // Members are built in the order written: the screen size is in place before the engine
    // starts, and it is released after the engine is gone.
    uitest::ScopedScreen screen{540, 960};  // half the reference: 0.5 pixel per unit
    Engine engine;
    // Not owned, only a reference into the engine, so it has to stay declared after it.
    Resources& store = engine.GetService<Resources>();
};

TEST_F(UiTemplateTest, AScreenReadsBackEveryFieldAndWorks) {
    // Capturing starts before the parse, so complaints from both Parse and Instantiate are
    // collected.
    ScopedLogCapture log;
    auto source = Template::Parse("Prefabs/TestScreen", kScreen);
    ASSERT_TRUE(source);
    GameObject* screenRoot = source->Instantiate();
    ASSERT_TRUE(screenRoot);
    // The shared atlas fixture carries two faulty entries on purpose; nothing else may complain.
    for (const auto& line : log.Lines())
        if (line.second.find("Atlas/hall") == std::string::npos && line.second.find("Sprite outside") == std::string::npos)
            ADD_FAILURE() << line.second;
    // This also covers the lines the loop lets through: the faulty atlas entries may warn, but
    // must not log an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    Canvas* canvas = screenRoot->GetComponent<Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->sortingOrder(), 3);
    EXPECT_FLOAT_EQ(canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight(), 1.0f);
    // 540 / 1080 and 960 / 1920 both give 0.5, so the width and the height agree on the factor.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);

    GameObject* panel = screenRoot->FindChild("Panel");
    ASSERT_TRUE(panel);
    RectTransform* panelRect = RectTransform::Of(panel);
    EXPECT_EQ(panelRect->offsetMin(), glm::vec2(40, 100));
    EXPECT_EQ(panelRect->offsetMax(), glm::vec2(-40, -100));
    // Offsets are in canvas units and the rectangle in pixels: the left edge is 40 * 0.5 = 20, the
    // top is 960 - 100 * 0.5 = 910.
    const ScreenRect panelOnScreen = panelRect->GetScreenRect();
    EXPECT_NEAR(panelOnScreen.x, 20, 1e-3f);
    EXPECT_NEAR(panelOnScreen.Top(), 910, 1e-3f);
    Image* panelImage = panel->GetComponent<Image>();
    ASSERT_TRUE(panelImage->sprite());
    // The template names no border, so these values have to come with the loaded sprite.
    EXPECT_EQ(panelImage->sprite()->border(), glm::vec4(4, 4, 4, 4));
    EXPECT_EQ(panelImage->type(), ImageType::Sliced);
    EXPECT_FALSE(panelImage->fillCenter());
    // Compared exactly, so the parsed colour must equal each hex byte divided by 255 in float; the
    // last pair, FF, is the alpha of 1.
    EXPECT_EQ(panelImage->color(), glm::vec4(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1));
    EXPECT_FALSE(panel->GetComponent<Mask>()->showMaskGraphic());
    EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha(), 0.5f);

    Image* bar = screenRoot->FindChild("Panel/Bar")->GetComponent<Image>();
    ASSERT_TRUE(bar->sprite()) << "atlas entry";
    EXPECT_EQ(bar->sprite()->rect(), glm::vec4(16, 0, 48, 8));
    EXPECT_EQ(bar->type(), ImageType::Filled);
    EXPECT_EQ(bar->fillMethod(), FillMethod::Horizontal);
    EXPECT_EQ(bar->fillOrigin(), 1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
    EXPECT_FALSE(bar->raycastTarget());
    // The bar's RectTransform properties give only a size. The position [0, 300, 0] in the
    // transform block has to end up as the anchored position.
    EXPECT_EQ(bar->rectTransform()->anchoredPosition(), glm::vec2(0, 300)) << "the transform block places it";

    Text* title = screenRoot->FindChild("Panel/Title")->GetComponent<Text>();
    // The markup stays in the stored string; text() does not strip the colour tags.
    EXPECT_EQ(title->text(), "<color=#FF4040>Cube</color> Pairs");
    EXPECT_EQ(title->fontSize(), 64);
    EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
    // Set here through "horizontalOverflow": "Overflow", not through a "wrap" property as on the
    // button's label.
    EXPECT_FALSE(title->wrap());
    EXPECT_FLOAT_EQ(title->lineSpacing(), 1.2f);
    EXPECT_FLOAT_EQ(title->outlineDistance(), 2.0f);
    EXPECT_EQ(title->outlineColor(), glm::vec4(0, 0, 0, 1));
    // The title hangs from the panel's top edge at 910 by its own top (pivot y is 1), 20 units
    // lower, which is 10 pixels.
    EXPECT_NEAR(title->rectTransform()->GetScreenRect().Top(), 910 - 10, 1e-3f);

    GameObject* start = screenRoot->FindChild("Panel/BtnStart");
    Button* button = start->GetComponent<Button>();
    Text* label = start->FindChild("Label")->GetComponent<Text>();
    EXPECT_TRUE(start->GetComponent<Image>()->preserveAspect());
    // The template refers to the label by its path from the root, with the component type after
    // the colon. The label is a child of the button that refers to it, so the link must work for
    // an object listed later.
    EXPECT_EQ(button->targetGraphic(), label);
    EXPECT_EQ(button->colors().pressedColor, glm::vec4(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
    EXPECT_FLOAT_EQ(button->colors().fadeDuration, 0.0f);

    // It is live: the button clicks through the real input path and tints its label.
    int clicks = 0;
    // The listener holds a reference to the local counter, so the button must not be clicked after
    // this test body ends.
    button->onClick().AddListener([&] { ++clicks; });
    const glm::vec2 centre = start->GetComponent<Image>()->rectTransform()->GetScreenRect().Centre();
    InputInjector::PointerDown(centre);
    // The press gets a frame of its own, so the pressed state can be seen before the release.
    engine.Step(1.0f / 60.0f);
    // A fadeDuration of 0 is what lets the tint arrive within one step; with a longer fade the
    // colour would still be on its way.
    EXPECT_EQ(label->tintColor(), button->colors().pressedColor);
    InputInjector::PointerUp(centre);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);

    // And it draws: the panel graphic is hidden by its mask, the rest submits quads.
    const Batch2D& frame = Renderer2D::Current()->Frame();
    EXPECT_GT(frame.Stats().quadsDrawn, 0);
    // Glyphs can only be here if the title was laid out during the steps above with a font that
    // loaded.
    EXPECT_GT(title->lastLayout().glyphs.size(), 0u);
}

TEST_F(UiTemplateTest, BadValuesAreLoggedAndDefaultsKept) {
    ScopedLogCapture log;
    // Each bad value is well-formed JSON, so parsing succeeds and the complaints come from reading
    // the properties. The part after # names an entry inside the atlas.
    auto source = Template::Parse("Prefabs/Bad", R"({"name": "Bad", "components": [
        {"type": "Image", "properties": {"type": "Wobbly", "fillMethod": "Sideways", "sprite": "Atlas/hall#nothing"}},
        {"type": "Text", "properties": {"alignment": "Somewhere", "fontSize": 9999}}]})");
    ASSERT_TRUE(source);
    GameObject* go = source->Instantiate();
    // A bad property must not cost the object or its components.
    ASSERT_TRUE(go);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown image type \"Wobbly\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown fillMethod \"Sideways\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sprite \"nothing\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown alignment \"Somewhere\""));
    Image* image = go->GetComponent<Image>();
    EXPECT_EQ(image->type(), ImageType::Simple);
    // An unknown atlas entry leaves the image without a sprite; nothing is put in its place.
    EXPECT_EQ(image->sprite(), nullptr);
    // A number out of range is brought to the nearest limit, 9999 to 512, and not replaced by the
    // default size.
    EXPECT_EQ(go->GetComponent<Text>()->fontSize(), 512) << "clamped to what the font library opens";
}

}  // namespace
}  // namespace engine
