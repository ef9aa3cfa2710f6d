// The editor drawn in a real window, as a designer sees it: the empty grid, a shape on three
// layers, the dealt result with the checker's verdict, and the built-in file chooser. Pictures go
// to $EDITOR_RENDER_DIR when it is set, for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "editor/InAppFileChooser.h"
#include "editor_fixture.h"
#include "engine/core/Screen.h"
#include "engine/i18n/I18n.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/ui/RectTransform.h"

namespace editortest {
namespace {

class EditorRenderTest : public EditorSceneTest {
protected:
    static void SetUpTestSuite() { useWindow = true; }
    static void TearDownTestSuite() { useWindow = false; }

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
        // The pictures show what a designer in an English locale sees.
        engine::I18n::Setup("en");
        EditorSceneTest::SetUp();
    }
    void TearDown() override {
        EditorSceneTest::TearDown();
        engine::I18n::Reset();
    }

    struct Picture {
        std::vector<std::uint8_t> pixels;
        int width = 0, height = 0;
        // Pixels inside `rect` (bottom-left origin) that differ from `other`'s by more than a shade.
        int Changed(const Picture& other, const engine::ScreenRect& rect) const {
            int changed = 0;
            for (int y = std::max(0, int(rect.Bottom())); y < std::min(height, int(rect.Top())); ++y)
                for (int x = std::max(0, int(rect.Left())); x < std::min(width, int(rect.Right())); ++x) {
                    const size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
                    int d = 0;
                    for (int c = 0; c < 3; ++c) d += std::abs(int(pixels[i + c]) - int(other.pixels[i + c]));
                    changed += d > 24 ? 1 : 0;
                }
            return changed;
        }
        // Pixels inside `rect` close to the colour `rgb`.
        int Near(glm::ivec3 rgb, const engine::ScreenRect& rect) const {
            int near = 0;
            for (int y = std::max(0, int(rect.Bottom())); y < std::min(height, int(rect.Top())); ++y)
                for (int x = std::max(0, int(rect.Left())); x < std::min(width, int(rect.Right())); ++x) {
                    const size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
                    const int d = std::abs(pixels[i] - rgb.r) + std::abs(pixels[i + 1] - rgb.g) +
                                  std::abs(pixels[i + 2] - rgb.b);
                    near += d < 60 ? 1 : 0;
                }
            return near;
        }
    };

    Picture Capture(const char* name) {
        Step(2);
        Picture picture;
        auto& renderer = m_engine->GetService<engine::Renderer>();
        EXPECT_TRUE(renderer.CaptureRgba(picture.pixels, picture.width, picture.height));
        if (const char* dir = std::getenv("EDITOR_RENDER_DIR"))
            engine::WritePng(std::filesystem::path(dir) / (std::string(name) + ".png"), picture.width, picture.height,
                             picture.pixels);
        return picture;
    }

    engine::ScreenRect RectOf(const std::string& name) const {
        engine::RectTransform* rt = engine::RectTransform::Of(Named(name));
        return rt ? rt->GetScreenRect() : engine::ScreenRect{};
    }
};

// The upper and lower halves of the right-hand part of the window, where the two views are drawn.
const engine::ScreenRect PLACED_VIEW{800.0f, 420.0f, 470.0f, 370.0f};
const engine::ScreenRect DEALT_VIEW{800.0f, 20.0f, 470.0f, 370.0f};

TEST_F(EditorRenderTest, AShapeOnThreeLayersItsDealAndTheVerdictShow) {
    OpenEditor(CopyOfShippedFile(), 900);
    const Picture empty = Capture("editor_empty");
    ASSERT_EQ(empty.width, 1280);
    ASSERT_EQ(empty.height, 800);

    const Cell cells[] = {{2, 2, 0}, {4, 2, 0}, {6, 2, 0}, {2, 4, 0}, {4, 4, 0}, {6, 4, 0}, {3, 3, 2},
                          {5, 3, 2}, {3, 5, 2}, {5, 5, 2}, {4, 4, 4}, {4, 6, 4}};
    for (const Cell& c : cells) ASSERT_TRUE(TapCell(c));
    // The middle layer: its own blocks marked, the layers around shaded under the cells they hold.
    ShowLayer(2);
    const Picture shape = Capture("editor_shape");
    EXPECT_GT(shape.Changed(empty, PLACED_VIEW), 2000) << "the placed blocks are drawn";
    EXPECT_LT(shape.Changed(empty, DEALT_VIEW), 50) << "nothing is dealt yet";
    EXPECT_GT(shape.Changed(empty, RectOf("CheckerBoard")), 500) << "the grid shows the layer's blocks";

    ASSERT_TRUE(TypeNamed("TypeInput_0", "3"));
    const char* pairs[] = {"2", "2", "2"};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Type(Editor()->CountInputs(0)[i].Get(), pairs[i], "count input"));
    ASSERT_TRUE(TapNamed("CreateBtn"));
    ASSERT_TRUE(Editor()->LastVerdict() && Editor()->LastVerdict()->solvable);
    const Picture dealt = Capture("editor_dealt");
    EXPECT_GT(dealt.Changed(shape, DEALT_VIEW), 2000) << "the dealt blocks are drawn";
    EXPECT_GT(dealt.Near({0x3F, 0xBF, 0x5F}, RectOf("Verdict")), 30) << "the verdict shows in green";
}

// Each view keeps its picture and draws its blocks again only for a change it shows: a
// placement (the placed view), a deal (the result view), a drag (both turn), a new window
// size (both); a change of the 2D panels alone (another layer) draws neither. Either way the
// frames after a change only copy the pictures, and a kept picture looks as one drawn straight.
TEST_F(EditorRenderTest, TheViewsAreDrawnAgainOnlyForAChangeTheyShow) {
    OpenEditor(CopyOfShippedFile(), 900);
    engine::Renderer& renderer = m_engine->GetService<engine::Renderer>();
    engine::Camera* placedView = Named("GameAreaCamera")->GetComponent<engine::Camera>();
    engine::Camera* dealtView = Named("FinalAreaCamera")->GetComponent<engine::Camera>();
    ASSERT_TRUE(placedView && dealtView && placedView->keepsPicture() && dealtView->keepsPicture());
    auto drag = [this](glm::vec2 from, glm::vec2 step) {
        engine::InputInjector::PointerDown(from);
        Step(1);
        for (int i = 1; i <= 3; ++i) {
            engine::InputInjector::PointerMove(from + step * float(i));
            Step(1);
        }
        engine::InputInjector::PointerUp(from + step * 3.0f);
        Step(2);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool placedRedrawn, dealtRedrawn;
    };
    const Case cases[] = {
        {"a placement", [&] { ASSERT_TRUE(TapCell({2, 2, 0})); }, true, false},
        {"another placement", [&] { ASSERT_TRUE(TapCell({4, 2, 0})); }, true, false},
        {"another layer", [&] { ShowLayer(1); }, false, false},
        {"a deal",
         [&] {
             ASSERT_TRUE(TypeNamed("TypeInput_0", "1"));
             ASSERT_TRUE(Type(Editor()->CountInputs(0)[0].Get(), "1", "count input"));
             ASSERT_TRUE(TapNamed("CreateBtn"));
             ASSERT_TRUE(Editor()->LastVerdict());
         },
         false, true},
        {"a drag over the views", [&] { drag({1100.0f, 640.0f}, {12.0f, 4.0f}); }, true, true},
        {"a smaller window", [&] { engine::Screen::Set(1100, 700); }, true, true},
        {"the window back", [&] { engine::Screen::Set(1280, 800); }, true, true},
    };
    Step(2);
    for (const Case& c : cases) {
        const engine::KeptPictureCounts placedBefore = renderer.keptPicture(*placedView);
        const engine::KeptPictureCounts dealtBefore = renderer.keptPicture(*dealtView);
        c.change();
        if (HasFatalFailure()) return;
        Step(1);
        const engine::KeptPictureCounts placedAfter = renderer.keptPicture(*placedView);
        const engine::KeptPictureCounts dealtAfter = renderer.keptPicture(*dealtView);
        EXPECT_EQ(placedAfter.redrawn > placedBefore.redrawn, c.placedRedrawn) << "placed view after " << c.what;
        EXPECT_EQ(dealtAfter.redrawn > dealtBefore.redrawn, c.dealtRedrawn) << "result view after " << c.what;
        Step(5);
        const engine::KeptPictureCounts placedIdle = renderer.keptPicture(*placedView);
        const engine::KeptPictureCounts dealtIdle = renderer.keptPicture(*dealtView);
        EXPECT_EQ(placedIdle.redrawn, placedAfter.redrawn) << "placed view at rest after " << c.what;
        EXPECT_EQ(dealtIdle.redrawn, dealtAfter.redrawn) << "result view at rest after " << c.what;
        EXPECT_EQ(placedIdle.copied, placedAfter.copied + 5) << c.what;
        EXPECT_EQ(dealtIdle.copied, dealtAfter.copied + 5) << c.what;
    }
    ASSERT_EQ(Editor()->FinalBlocks().size(), 2u);

    const Picture kept = Capture("editor_kept_views");
    placedView->SetKeepsPicture(false);
    dealtView->SetKeepsPicture(false);
    const Picture straight = Capture("editor_straight_views");
    const engine::ScreenRect window{0.0f, 0.0f, 1280.0f, 800.0f};
    EXPECT_EQ(kept.Changed(straight, window), 0) << "a kept picture looks as the view drawn straight";
}

TEST_F(EditorRenderTest, TheBuiltInChooserShowsTheFolder) {
    std::filesystem::create_directories(m_dir.File("chapters"));
    std::ofstream(m_dir.File("levels.json")) << "";
    std::ofstream(m_dir.File("more_levels.json")) << "";
    std::ofstream(m_dir.File("notes.txt")) << "";
    ASSERT_TRUE(m_engine->GetService<engine::SceneManager>().LoadScene("CreateJson"));
    Step(2);
    engine::GameObject* root = engine::GameObject::Find("CreateJson");
    ASSERT_TRUE(root);
    const Picture closed = Capture("editor_choice");
    ASSERT_TRUE(Tap(root->FindInDescendants("CreateJsonBtn"), "CreateJsonBtn"));
    editor::InAppFileChooser* chooser = root->GetComponent<editor::CreateJson>()->Chooser();
    ASSERT_TRUE(chooser && chooser->IsOpen());
    chooser->ShowFolder(m_dir.Dir());
    ASSERT_EQ(chooser->Entries().size(), 3u);
    const Picture open = Capture("editor_chooser");
    engine::RectTransform* panel = engine::RectTransform::Of(chooser->gameObject());
    ASSERT_TRUE(panel);
    EXPECT_GT(open.Changed(closed, panel->GetScreenRect()), 5000) << "the chooser is drawn over the scene";
}

}  // namespace
}  // namespace editortest
