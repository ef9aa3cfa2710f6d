// The editor's tools through the designer's own input: saving a level the checker calls stuck,
// turning the two views by dragging, the Sample and Brush toggles, and "Try".
#include <gtest/gtest.h>

#include <filesystem>

#include <glm/gtc/quaternion.hpp>

#include "editor/LevelFile.h"
#include "editor_fixture.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

namespace editortest {
namespace {

const std::string FIXTURES = CUBEPAIRS_TEST_DIR "/editor/fixtures/";

// Where the placed blocks' view is drawn: the upper right of the window, clear of the controls.
constexpr glm::vec2 OVER_PLACED_VIEW{1100.0f, 640.0f};

class EditorToolsTest : public EditorSceneTest {
protected:
    // Presses at `from`, moves by `steps` one frame each, and lets go.
    void Drag(glm::vec2 from, const std::vector<glm::vec2>& steps) {
        engine::InputInjector::PointerDown(from);
        Step(1);
        glm::vec2 at = from;
        for (const glm::vec2& step : steps) {
            at += step;
            engine::InputInjector::PointerMove(at);
            Step(1);
        }
        engine::InputInjector::PointerUp(at);
        Step(2);
    }

    glm::quat Rotation(engine::GameObject* area) const { return area->transform()->rotation(); }

    bool MarkShown(const std::string& tool) const {
        engine::GameObject* mark = Named(tool)->FindInDescendants("IsCheck");
        return mark && mark->activeSelf();
    }
};

// Equal rotations up to the sign a quaternion may carry.
::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
    if (std::abs(glm::dot(a, b)) > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ: dot " << glm::dot(a, b);
}

TEST_F(EditorToolsTest, SavingAStuckLevelAsksFirstAndCancelLeavesTheFileAlone) {
    const std::string file = m_dir.File("stuck.json");
    std::filesystem::copy_file(FIXTURES + "stuck.json", file);
    const std::string before = *engine::FileSystem::ReadText(file);
    OpenEditor(file, 1);
    ASSERT_TRUE(Named("InheritDataPanel")->activeSelf());
    ASSERT_TRUE(TapNamed("YesBtn"));
    ASSERT_TRUE(Editor()->LastVerdict());
    ASSERT_FALSE(Editor()->LastVerdict()->solvable);
    // Two blocks whose pictures have no partner are all that stays.
    const std::string verdict = Named("Verdict")->GetComponent<engine::Text>()->text();
    EXPECT_NE(verdict.find("Stuck: 1 pairs left"), std::string::npos) << verdict;

    ASSERT_TRUE(TapNamed("Save"));
    ASSERT_TRUE(Named("ConfirmSavePanel")->activeSelf()) << "a stuck level is not saved without a question";
    EXPECT_EQ(*engine::FileSystem::ReadText(file), before);
    ASSERT_TRUE(TapNamed("CancelSaveBtn"));
    EXPECT_FALSE(Named("ConfirmSavePanel")->activeSelf());
    EXPECT_EQ(*engine::FileSystem::ReadText(file), before);
    EXPECT_FALSE(std::filesystem::exists(file + ".bak"));

    ASSERT_TRUE(TapNamed("Save"));
    ASSERT_TRUE(Named("ConfirmSavePanel")->activeSelf());
    ASSERT_TRUE(TapNamed("SaveAnywayBtn"));
    EXPECT_FALSE(Named("ConfirmSavePanel")->activeSelf());
    EXPECT_NE(Editor()->Status().find("saved"), std::string::npos) << Editor()->Status();
    EXPECT_EQ(*engine::FileSystem::ReadText(file + ".bak"), before);
    const editor::LevelFile::ReadResult saved = editor::LevelFile::Read(file);
    ASSERT_TRUE(saved.ok) << saved.error;
    ASSERT_EQ(saved.records.size(), 1u);
    EXPECT_EQ(saved.records[0].shapePosColor, (std::vector<int>{1, 1, 2, 3}));
}

// A drag turns both views about (dx, dy, 0) x (0, 0, 1) in world space, 15 degrees per unit of
// motion, one turn per frame; the reset button stands them back at their start.
TEST_F(EditorToolsTest, DraggingOverTheViewsTurnsBothAboutTheDragsCrossAxis) {
    OpenEditor(CopyOfShippedFile(), 900);
    ASSERT_TRUE(TapCell({7, 7, 0}));
    engine::GameObject* placed = Editor()->GameArea();
    engine::GameObject* dealt = Editor()->FinalArea();
    ASSERT_TRUE(placed && dealt);
    struct Case {
        const char* what;
        std::vector<glm::vec2> steps;  // pixels per frame
        glm::vec3 axis;                // unit world axis of the whole drag
        float degrees;
    };
    // "Mouse X" and "Mouse Y" are a tenth of the pixels moved, so 10 pixels turn 15 degrees.
    const Case cases[] = {
        {"right", {{10, 0}, {10, 0}, {20, 0}}, {0, -1, 0}, 60.0f},
        {"left", {{-20, 0}}, {0, 1, 0}, 30.0f},
        {"up", {{0, 10}, {0, 10}}, {1, 0, 0}, 30.0f},
        {"down", {{0, -30}}, {-1, 0, 0}, 45.0f},
    };
    for (const Case& c : cases) {
        const glm::quat placedBefore = Rotation(placed), dealtBefore = Rotation(dealt);
        Drag(OVER_PLACED_VIEW, c.steps);
        EXPECT_FALSE(Editor()->bIsClickInUI) << c.what;
        const glm::quat turn = glm::angleAxis(glm::radians(c.degrees), c.axis);
        EXPECT_TRUE(SameRotation(Rotation(placed), turn * placedBefore)) << c.what;
        EXPECT_TRUE(SameRotation(Rotation(dealt), turn * dealtBefore)) << c.what;
    }

    // A drag that starts on a control works the control and leaves the views where they are.
    const glm::quat before = Rotation(placed);
    engine::GameObject* frame = FrameObject({2, 2, 0});
    game::TapWatch watch;
    ASSERT_TRUE(StepUntil([&] { return watch.Ready(frame); }));
    Drag(watch.Point(), {{30, 0}, {30, 0}});
    EXPECT_TRUE(SameRotation(Rotation(placed), before));

    ASSERT_TRUE(TapNamed("RotationResverBtn"));
    const glm::quat reset = engine::Transform::EulerToQuat(editor::UIControl::RESET_ROTATION);
    for (engine::GameObject* area : {placed, dealt})
        EXPECT_TRUE(SameRotation(area->transform()->localRotation(), reset)) << area->GetName();
}

// Each tool turns off when pressed while on, and turning one on turns the other off.
TEST_F(EditorToolsTest, SampleAndBrushAreTwoTogglesThatTurnEachOtherOff) {
    OpenEditor(CopyOfShippedFile(), 900);
    struct Press {
        const char* tool;
        const char* on;  // the tool on afterwards, "" for none
    };
    const Press presses[] = {{"Sample", "Sample"}, {"Sample", ""},     {"Brush", "Brush"},
                             {"Sample", "Sample"}, {"Brush", "Brush"}, {"Brush", ""}};
    ASSERT_FALSE(MarkShown("Sample"));
    ASSERT_FALSE(MarkShown("Brush"));
    for (const Press& p : presses) {
        ASSERT_TRUE(TapNamed(p.tool));
        const std::string on = p.on;
        EXPECT_EQ(Editor()->checkObj, on) << "after " << p.tool;
        EXPECT_EQ(editor::EditorDynamicData::Ins().checkObject, on) << "after " << p.tool;
        EXPECT_EQ(MarkShown("Sample"), on == "Sample") << "after " << p.tool;
        EXPECT_EQ(MarkShown("Brush"), on == "Brush") << "after " << p.tool;
    }
    // The grid's clicks do not depend on the tool.
    ASSERT_TRUE(TapNamed("Sample"));
    ASSERT_TRUE(TapCell({4, 4, 0}));
    EXPECT_TRUE(Editor()->PlacedBlock({4, 4, 0}));
}

// "Try" writes the dealt level into a file of its own and starts the game on it; the
// designer's file is not touched.
TEST_F(EditorToolsTest, TryStartsTheGameOnAFileOfTheDealtLevel) {
    std::vector<std::vector<std::string>> started;
    bool starts = true;
    editor::UIControl::SetTryLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return starts;
    });
    const std::string oldProgram = editor::UIControl::GameProgram();
    editor::UIControl::SetGameProgram("/opt/cubepairs/bin/cubepairs");
    struct Restore {
        std::string program;
        ~Restore() {
            editor::UIControl::SetTryLauncher(nullptr);
            editor::UIControl::SetGameProgram(program);
        }
    } restore{oldProgram};

    const std::string file = CopyOfShippedFile();
    const std::string before = *engine::FileSystem::ReadText(file);
    OpenEditor(file, 900);
    ASSERT_TRUE(TapNamed("TryBtn"));
    EXPECT_TRUE(started.empty()) << "nothing is tried before a deal";
    EXPECT_NE(Editor()->Status().find("Nothing to try"), std::string::npos) << Editor()->Status();

    for (const Cell& c : {Cell{2, 2, 0}, Cell{4, 2, 0}, Cell{2, 4, 0}, Cell{4, 4, 0}}) ASSERT_TRUE(TapCell(c));
    ASSERT_TRUE(TypeNamed("TypeInput_0", "2"));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Type(Editor()->CountInputs(0)[i].Get(), "1", "count input"));
    ASSERT_TRUE(TapNamed("CreateBtn"));
    ASSERT_EQ(Editor()->listFinalCardPos.size(), 4u);
    ASSERT_TRUE(TapNamed("TryBtn"));
    ASSERT_EQ(started.size(), 1u);
    const std::vector<std::string>& argv = started[0];
    ASSERT_EQ(argv.size(), 5u);
    EXPECT_EQ(argv[0], "/opt/cubepairs/bin/cubepairs");
    EXPECT_EQ(argv[1], "--shape-file");
    EXPECT_EQ(argv[3], "--level");
    EXPECT_EQ(argv[4], "900");
    EXPECT_NE(argv[2], file);
    const editor::LevelFile::ReadResult tried = editor::LevelFile::Read(argv[2]);
    ASSERT_TRUE(tried.ok) << tried.error;
    const auto level = std::find_if(tried.records.begin(), tried.records.end(), [](const auto& r) { return r.id == 900; });
    ASSERT_NE(level, tried.records.end());
    EXPECT_EQ(*level->shapePos, Editor()->listFinalCardPos);
    EXPECT_EQ(*level->shapePosColor, Editor()->listCardColor);
    EXPECT_EQ(tried.records.size(), editor::EditorDynamicData::Ins().listLevelDatas.size() + 1);
    EXPECT_EQ(*engine::FileSystem::ReadText(file), before) << "trying never writes the designer's file";

    starts = false;
    ASSERT_TRUE(TapNamed("TryBtn"));
    EXPECT_EQ(started.size(), 2u);
    EXPECT_NE(Editor()->Status().find("Cannot start the game"), std::string::npos) << Editor()->Status();
}

}  // namespace
}  // namespace editortest
