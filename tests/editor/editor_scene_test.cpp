/*
 * Drives the editor's scenes through injected taps and keys, then checks the state behind them:
 * frames, blocks, inputs, status text and the level file. Most of the tests choose a file and
 * level with OpenEditor and work in the "GameEditor" scene; the last two start in "CreateJson",
 * where the file is chosen. A deal has a fixed order: blocks are placed, the number typed into a
 * set's TypeInput makes its count inputs, those are filled, and CreateBtn deals and judges the
 * result. Save then writes what was dealt, so it depends on all the steps before it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "editor/Card3DEditor.h"
#include "editor/FileDialog.h"
#include "editor/InAppFileChooser.h"
#include "editor/LevelFile.h"
#include "engine/io/FileSystem.h"
#include "editor_fixture.h"
#include "engine/core/Log.h"
#include "engine/io/Process.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LevelShapeLoader.h"

namespace editortest {
namespace {

// A level id the shipped file does not hold.
constexpr int NEW_LEVEL = 900;

// Counts the cells that `hasFrame` accepts. The check comes in as a function because the fixture's
// HasFrame is protected: a lambda written inside a test body may call it, a free function may not.
int ShownNeighbourFrames(const EditorSceneTest& test, const std::vector<std::array<int, 3>>& cells,
                         const std::function<bool(const std::array<int, 3>&)>& hasFrame) {
    int shown = 0;
    for (const auto& c : cells) shown += hasFrame(c) ? 1 : 0;
    (void)test;
    return shown;
}

}  // namespace

TEST_F(EditorSceneTest, CountInputsAreNamedBySetAndLaidOutFourARow) {
    OpenEditor(CopyOfShippedFile(), NEW_LEVEL);
    ASSERT_TRUE(TypeNamed("TypeInput_1", "5"));
    const auto& inputs = Editor()->CountInputs(1);
    ASSERT_EQ(inputs.size(), 5u);
    const glm::vec2 size = engine::RectTransform::Of(Named("TypeInput_1"))->size();
    // The name ends in the input's index as two digits followed by the set number: index 4 of set
    // 1 gives "041", and index 11 of set 0 gives "110" further down.
    const char* names[] = {"CountInputEnd_001", "CountInputEnd_011", "CountInputEnd_021", "CountInputEnd_031",
                           "CountInputEnd_041"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(inputs[i]);
        EXPECT_EQ(inputs[i]->GetName(), names[i]);
        const glm::vec3 p = inputs[i]->transform()->localPosition();
        // Positions step by the size of the TypeInput. Index 3 is the last of the first row at x =
        // 3 * width; index 4 wraps to x = 0, and the integer division i / 4 = 1 puts it one height
        // lower, at y = -2 * height.
        EXPECT_FLOAT_EQ(p.x, size.x * float(i % 4)) << names[i];
        EXPECT_FLOAT_EQ(p.y, -size.y - size.y * float(i / 4)) << names[i];
    }
    ASSERT_TRUE(TypeNamed("TypeInput_0", "12"));
    EXPECT_EQ(Editor()->CountInputs(0).back()->GetName(), "CountInputEnd_110");
}

TEST_F(EditorSceneTest, AskingASetAgainReplacesItsCountInputsAndCounts) {
    OpenEditor(CopyOfShippedFile(), NEW_LEVEL);
    ASSERT_TRUE(TypeNamed("TypeInput_1", "5"));
    // Held as a Ref, not a raw pointer, so that the test can ask after the rebuild whether the
    // object still exists.
    engine::Ref<engine::GameObject> first = Editor()->CountInputs(1)[0];
    ASSERT_TRUE(Type(first.Get(), "2", "CountInputEnd_001"));
    ASSERT_TRUE(Type(Editor()->CountInputs(1)[1].Get(), "3", "CountInputEnd_011"));
    // Five inputs are on show but just the two that were given a number have an entry, keyed by
    // the input's object name.
    const editor::UIControl::OrderedCounts expected{{"CountInputEnd_001", 2}, {"CountInputEnd_011", 3}};
    EXPECT_EQ(Editor()->PairCounts()[1], expected);

    // A new number for the same set starts it over: three fresh inputs, and the counts 2 and 3
    // typed before are dropped, not carried across to the inputs that take the old places.
    ASSERT_TRUE(TypeNamed("TypeInput_1", "3"));
    Step(1);
    EXPECT_EQ(Editor()->CountInputs(1).size(), 3u);
    EXPECT_TRUE(Editor()->PairCounts()[1].empty());
    EXPECT_FALSE(first.Get()) << "the earlier count inputs are destroyed";
}

TEST_F(EditorSceneTest, NumberInputsKeepTheirValueOnTooSmallOrNonNumbers) {
    OpenEditor(CopyOfShippedFile(), NEW_LEVEL);
    engine::ScopedLogCapture log;
    auto* tip = Named("TipCount")->GetComponent<engine::InputField>();
    // Empties the field without raising its change callback, so the editor's value can only move
    // because of what is typed next.
    tip->SetTextWithoutNotify("");
    ASSERT_TRUE(TypeNamed("TipCount", "0"));
    // The refused 0 leaves the value the editor had before, here 10; the log line checked next is
    // the Chinese text for "number too small".
    EXPECT_EQ(Editor()->iTipCount, 10);
    EXPECT_TRUE(log.Contains("数目太小"));

    // More digits than an int holds is not a number the editor can take.
    auto* time = Named("CountDownTime")->GetComponent<engine::InputField>();
    time->SetTextWithoutNotify("");
    // 99999999999 is above 2147483647, the largest 32-bit int, so it must be refused with a
    // warning and not wrap round to some other countdown.
    ASSERT_TRUE(TypeNamed("CountDownTime", "99999999999"));
    EXPECT_EQ(Editor()->iCountDownTime, 200);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is not a whole number"));

    time->SetTextWithoutNotify("");
    // A valid number after the refusal shows that the input still accepts edits and that 200 was a
    // kept value, not a stuck one.
    ASSERT_TRUE(TypeNamed("CountDownTime", "150"));
    EXPECT_EQ(Editor()->iCountDownTime, 150);
}

TEST_F(EditorSceneTest, PlacingABlockTakesTheFramesAroundIt) {
    OpenEditor(CopyOfShippedFile(), NEW_LEVEL);
    struct Case {
        Cell cell;
        int removed;
    };
    // Both cases run in one editor, so each has to end with an empty grid; the second click and
    // the zero PlacedCount see to that before the next cell is tapped.
    for (const Case& c : {Case{{5, 5, 3}, 26}, Case{{0, 0, 0}, 7}}) {
        const auto neighbours = editor::EditorGrid::Neighbours(c.cell);
        // Neighbours leaves out cells beyond the edge, which is why the corner cell has 7 and not
        // 26. Without this check, a list that was too short could make the frame counts below pass
        // for the wrong reason.
        ASSERT_EQ(int(neighbours.size()), c.removed);
        ASSERT_TRUE(TapCell(c.cell));
        EXPECT_EQ(ShownNeighbourFrames(*this, neighbours, [this](const Cell& n) { return HasFrame(n); }), 0);
        EXPECT_TRUE(HasFrame(c.cell)) << "the block's own frame stays, with its mark";
        EXPECT_TRUE(Editor()->PlacedBlock(c.cell));
        // The second click takes the block away and gives every frame back.
        ASSERT_TRUE(TapCell(c.cell));
        EXPECT_EQ(ShownNeighbourFrames(*this, neighbours, [this](const Cell& n) { return HasFrame(n); }), c.removed);
        EXPECT_EQ(Editor()->PlacedCount(), 0);
    }
}

TEST_F(EditorSceneTest, RemovingABlockNextToAnotherKeepsTheSharedFramesAway) {
    OpenEditor(CopyOfShippedFile(), NEW_LEVEL);
    ASSERT_TRUE(TapCell({5, 5, 3}));
    ASSERT_TRUE(TapCell({7, 5, 3}));
    // Tapping a cell that holds a block removes it. This works because a placed block keeps its
    // own frame; the frames around it are gone and could not be tapped.
    ASSERT_TRUE(TapCell({5, 5, 3}));
    for (int y = 4; y <= 6; ++y)
        for (int z = 2; z <= 4; ++z) {
            EXPECT_TRUE(HasFrame({4, y, z})) << y << "," << z;
            EXPECT_TRUE(HasFrame({5, y, z})) << y << "," << z;
            EXPECT_FALSE(HasFrame({6, y, z})) << y << "," << z;
        }
    EXPECT_EQ(Editor()->PlacedCount(), 1);
    // The layers above and below show where the block stands.
    EXPECT_EQ(Editor()->Grid(4)->GetShade(7, 5), editor::Checkerboard::Shade::Below);
    EXPECT_EQ(Editor()->Grid(2)->GetShade(7, 5), editor::Checkerboard::Shade::Above);
    // Shade names are relative to the layer being viewed: the block on layer 3 is Below for layer
    // 4 and Above for layer 2. The removed block at 5, 5 must leave no shade behind.
    EXPECT_EQ(Editor()->Grid(2)->GetShade(5, 5), editor::Checkerboard::Shade::None);
}

TEST_F(EditorSceneTest, BlocksStandWhereThePlacementFormulasPutThem) {
    OpenEditor(CopyOfShippedFile(), NEW_LEVEL);
    struct Case {
        Cell cell;
        glm::vec3 atSizeOne;
    };
    // The cells are opposite corners of the grid, so the first block takes no frame the second
    // needs and both may stand together.
    for (const Case& c : {Case{{0, 0, 0}, {-3.5f, 0.5f, -3.5f}}, Case{{15, 15, 11}, {4.0f, 6.0f, 4.0f}}}) {
        ASSERT_TRUE(TapCell(c.cell));
        engine::GameObject* block = Editor()->PlacedBlock(c.cell);
        ASSERT_TRUE(block);
        const float size = block->GetComponent<editor::Card3DEditor>()->SizeX();
        EXPECT_FLOAT_EQ(size, 0.2f);
        const glm::vec3 p = block->transform()->localPosition();
        // The expected positions are for a block of size 1 and scale with the real size. At 0.2,
        // the first cell stands at (-0.7, 0.1, -0.7) and the second at (0.8, 1.2, 0.8); the
        // tolerance absorbs float rounding.
        EXPECT_NEAR(p.x, c.atSizeOne.x * size, 1e-5f);
        EXPECT_NEAR(p.y, c.atSizeOne.y * size, 1e-5f);
        EXPECT_NEAR(p.z, c.atSizeOne.z * size, 1e-5f);
    }
}

TEST_F(EditorSceneTest, UndoAndRedoReplayPlacements) {
    OpenEditor(CopyOfShippedFile(), NEW_LEVEL);
    ASSERT_TRUE(TapCell({3, 3, 0}));
    ASSERT_TRUE(TapCell({8, 8, 2}));
    ASSERT_EQ(Editor()->PlacedCount(), 2);
    // Undo works backwards from the latest placement, so the block on layer 2 goes first. Cell {8,
    // 9, 2} is its neighbour, and its frame tells whether the grid followed the block.
    PressKey(engine::KeyCode::Z, true);
    EXPECT_EQ(Editor()->PlacedCount(), 1);
    EXPECT_FALSE(Editor()->PlacedBlock({8, 8, 2}));
    EXPECT_TRUE(HasFrame({8, 9, 2})) << "undoing a placement gives its frames back";
    PressKey(engine::KeyCode::Z, true);
    EXPECT_EQ(Editor()->PlacedCount(), 0);
    // Redo goes in the original order, {3, 3, 0} and then {8, 8, 2}, so two presses are needed
    // before both blocks and the taken frame are back.
    PressKey(engine::KeyCode::Y, true);
    PressKey(engine::KeyCode::Y, true);
    EXPECT_TRUE(Editor()->PlacedBlock({3, 3, 0}));
    EXPECT_TRUE(Editor()->PlacedBlock({8, 8, 2}));
    EXPECT_FALSE(HasFrame({8, 9, 2}));
}

TEST_F(EditorSceneTest, TheInheritPanelOffersALevelTheFileHolds) {
    const std::string file = CopyOfShippedFile();
    OpenEditor(file, NEW_LEVEL);
    EXPECT_FALSE(Named("InheritDataPanel")->activeSelf());

    // Prefers a record with display level 3, taking the last one if several match, and falls back
    // to the first record so that the test does not depend on the file holding that level.
    const game::LevelDataModel* record = nullptr;
    for (const auto& r : editor::EditorDynamicData::Ins().listLevelDatas)
        if (r.disLevel == 3) record = &r;
    if (!record) record = &editor::EditorDynamicData::Ins().listLevelDatas.front();
    // Copied because `record` points into the shared list, and the second OpenEditor below chooses
    // the file again; the copy does not depend on what that does to the list.
    const game::LevelDataModel shipped = *record;
    // Goes back to the file scene first, so that OpenEditor's wait for built grids is not met at
    // once by the editor opened above.
    ASSERT_TRUE(m_engine->GetService<engine::SceneManager>().LoadScene("CreateJson"));
    Step(2);
    OpenEditor(file, shipped.id);
    ASSERT_TRUE(Named("InheritDataPanel")->activeSelf());
    // Accepting the offer restores the shape and the dealt blocks together, along with the level's
    // settings and a verdict, with no tap on CreateBtn.
    ASSERT_TRUE(TapNamed("YesBtn"));
    EXPECT_FALSE(Named("InheritDataPanel")->activeSelf());
    EXPECT_EQ(Editor()->PlacedCount(), shipped.BlockCount());
    EXPECT_EQ(Editor()->FinalBlocks().size(), size_t(shipped.BlockCount()));
    EXPECT_EQ(Editor()->iDisLevel, shipped.disLevel);
    // The dropdown counts from 0 and display levels from 1, so level 3 is option 2.
    EXPECT_EQ(Named("DisLevelDropdown")->GetComponent<engine::Dropdown>()->value(), shipped.disLevel - 1);
    EXPECT_EQ(Editor()->listCardColor, *shipped.shapePosColor);
    ASSERT_TRUE(Editor()->LastVerdict());
    EXPECT_TRUE(Editor()->LastVerdict()->solvable) << "every shipped level can be cleared";
}

TEST_F(EditorSceneTest, AFailedSaveSaysSoAndKeepsTheEditorsState) {
    const std::string folder = m_dir.File("gone");
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/levels.json";
    // The folder exists but the file does not yet; ChooseFile has to accept such a path, or
    // OpenEditor fails here.
    OpenEditor(file, 1);
    ASSERT_TRUE(TapCell({2, 2, 0}));
    ASSERT_TRUE(TapCell({4, 2, 0}));
    ASSERT_TRUE(TypeNamed("TypeInput_0", "1"));
    // One picture kind with one pair needs exactly two blocks, matching the two placed above.
    ASSERT_TRUE(Type(Editor()->CountInputs(0)[0].Get(), "1", "count input"));
    ASSERT_TRUE(TapNamed("CreateBtn"));
    ASSERT_EQ(Editor()->listFinalCardPos.size(), 2u);
    // Removed only after the deal, so that choosing the file and dealing work as usual and the
    // write is the step that fails.
    std::filesystem::remove_all(folder);
    engine::ScopedLogCapture log;
    // TapNamed reports whether the button could be tapped, not whether the save worked; the
    // outcome is read from the status text and the log.
    ASSERT_TRUE(TapNamed("Save"));
    EXPECT_NE(Editor()->Status().find("Not saved"), std::string::npos) << Editor()->Status();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Not saved"));
    EXPECT_EQ(Editor()->listFinalCardPos.size(), 2u);
    EXPECT_EQ(Editor()->PlacedCount(), 2);
}

TEST_F(EditorSceneTest, SavingWithNothingDealtIsRefused) {
    const std::string file = CopyOfShippedFile();
    // The whole text is kept, so the comparison at the end catches any rewrite of the file, even
    // one that holds the same levels.
    const std::string before = *engine::FileSystem::ReadText(file);
    OpenEditor(file, NEW_LEVEL);
    ASSERT_TRUE(TapNamed("Save"));
    EXPECT_NE(Editor()->Status().find("Not saved"), std::string::npos) << Editor()->Status();
    EXPECT_EQ(*engine::FileSystem::ReadText(file), before);
}

// The whole way: a copy of the shipped file, a shape on three layers, picture counts, the deal
// with its verdict and the save; then the game and the level checker read the file and the
// game's bot plays the new level to a win.
TEST_F(EditorSceneTest, ADesignerBuildsDealsChecksSavesAndTheGamePlaysTheLevel) {
    const std::string file = CopyOfShippedFile();
    const size_t shippedLevels = editor::LevelFile::Read(file).records.size();
    // The game plays levels numbered on from the last one.
    const int newLevel = int(shippedLevels) + 1;
    OpenEditor(file, newLevel);
    // Cells on one layer are at least two apart in a row or column, and the layers used are 0, 2
    // and 4. No block is therefore a neighbour of another, and each frame is still there when its
    // turn to be tapped comes.
    const Cell cells[] = {{2, 2, 0}, {4, 2, 0}, {6, 2, 0}, {2, 4, 0}, {3, 3, 2}, {5, 3, 2},
                          {3, 5, 2}, {5, 5, 2}, {2, 2, 4}, {4, 2, 4}, {6, 2, 4}, {2, 4, 4}};
    for (const Cell& c : cells) ASSERT_TRUE(TapCell(c));
    ASSERT_EQ(Editor()->PlacedCount(), 12);
    ASSERT_TRUE(TypeNamed("TypeInput_0", "3"));
    // Three kinds with two pairs each come to 3 * 2 * 2 = 12 blocks, the number placed.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Type(Editor()->CountInputs(0)[i].Get(), "2", "count input"));
    ASSERT_TRUE(TapNamed("CreateBtn"));
    ASSERT_EQ(Editor()->listFinalCardPos.size(), 12u);
    ASSERT_EQ(Editor()->FinalBlocks().size(), 12u);
    // The fixture's fixed seed deals the same pictures every run, and this shape leaves every
    // block open to a tap, so the deal is always clearable and saves without a question.
    ASSERT_TRUE(Editor()->LastVerdict());
    ASSERT_TRUE(Editor()->LastVerdict()->solvable);
    const std::string verdict = Named("Verdict")->GetComponent<engine::Text>()->text();
    EXPECT_NE(verdict.find("Clearable"), std::string::npos) << verdict;
    ASSERT_TRUE(TapNamed("Save"));
    EXPECT_FALSE(Named("ConfirmSavePanel")->activeSelf());
    ASSERT_NE(Editor()->Status().find("saved"), std::string::npos) << Editor()->Status();

    const editor::LevelFile::ReadResult saved = editor::LevelFile::Read(file);
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(saved.records.size(), shippedLevels + 1);
    // Starts just before the parse so that it holds the loader's own messages, which are added to
    // the failure text if the new level is not among the loaded ones.
    engine::ScopedLogCapture loaderLog;
    const auto loaded = game::LevelShapeLoader::Parse(*engine::FileSystem::ReadText(file), file);
    std::string loaderLines;
    for (const auto& [level, line] : loaderLog.Lines()) loaderLines += line + "\n";
    const game::LevelDataModel* level = nullptr;
    for (const auto& r : loaded)
        if (r.id == newLevel) level = &r;
    ASSERT_TRUE(level) << "the game's loader takes the new level:\n" << loaderLines;
    EXPECT_EQ(level->BlockCount(), 12);
    EXPECT_TRUE(std::filesystem::exists(file + ".bak"));

    const std::optional<std::string> check = engine::Process::RunAndRead({CUBEPAIRS_LEVELCHECK_BIN, file});
    ASSERT_TRUE(check) << "cubepairs-levelcheck refused the file";
    // The game runs as a separate process, so the data folder set in the fixture does not reach
    // it; it is given a folder of its own under the test's directory. The level is won only if the
    // output also holds the "won in" line for this id.
    const std::optional<std::string> play =
        engine::Process::RunAndRead({CUBEPAIRS_GAME_BIN, "--headless", "--autoplay", "--shape-file", file, "--level",
                                     std::to_string(newLevel), "--data-dir", m_dir.File("game")});
    ASSERT_TRUE(play) << "the game did not win the level";
    EXPECT_NE(play->find("level " + std::to_string(newLevel) + ": won in"), std::string::npos) << *play;
}

TEST_F(EditorSceneTest, TheDesktopDialogsAnswerIsTheChosenFileAndACancelKeepsTheOld) {
    const std::string bin = m_dir.File("bin");
    std::filesystem::create_directories(bin);
    const std::string chosen = m_dir.File("chosen.json");
    const std::string script = bin + "/zenity";
    {
        // Stands in for the desktop's zenity: it writes each argument it gets on a line of its own
        // to "args", then either exits with 1 if a file named "cancel" exists or prints the chosen
        // path. The enclosing block closes the stream, so the script is complete on disk before it
        // is run.
        std::ofstream out(script);
        out << "#!/bin/sh\n"
               "for a in \"$@\"; do echo \"$a\" >> \""
            << m_dir.File("args") << "\"; done\n"
               "[ -f \""
            << m_dir.File("cancel") << "\" ] && exit 1\necho \"" << chosen << "\"\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Copied into a string because the pointer getenv returns may not survive the setenv that
    // follows.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The test's folder goes first, so a search of PATH finds this script before an installed
    // zenity.
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    // SetUp turns the desktop dialog off for the suite, which would send the button to the
    // built-in chooser instead.
    editor::CreateJson::SetDesktopDialogAllowed(true);

    ASSERT_TRUE(m_engine->GetService<engine::SceneManager>().LoadScene("CreateJson"));
    Step(2);
    engine::GameObject* root = engine::GameObject::Find("CreateJson");
    ASSERT_TRUE(root);
    ASSERT_TRUE(Tap(root->FindInDescendants("CreateJsonBtn"), "CreateJsonBtn"));
    EXPECT_EQ(editor::EditorDynamicData::Ins().JsonFilePath, chosen);
    EXPECT_TRUE(std::filesystem::exists(chosen)) << "a new file is made empty";
    const std::string args = *engine::FileSystem::ReadText(m_dir.File("args"));
    EXPECT_NE(args.find("--save"), std::string::npos);
    EXPECT_NE(args.find("*.json"), std::string::npos);
    EXPECT_NE(args.find("--filename=" + editor::CreateJson::InitialFolder() + "/"), std::string::npos);

    // The mere presence of this file switches the script to its cancel branch, which prints no
    // path and exits with 1.
    std::ofstream(m_dir.File("cancel")) << "";
    ASSERT_TRUE(Tap(root->FindInDescendants("CreateJsonBtn"), "CreateJsonBtn"));
    EXPECT_EQ(editor::EditorDynamicData::Ins().JsonFilePath, chosen);
    setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(EditorSceneTest, TheBuiltInChooserListsFoldersAndLevelFiles) {
    std::filesystem::create_directories(m_dir.File("sub"));
    std::ofstream(m_dir.File("a.json")) << "";
    std::ofstream(m_dir.File("notes.txt")) << "";
    ASSERT_TRUE(m_engine->GetService<engine::SceneManager>().LoadScene("CreateJson"));
    Step(2);
    engine::GameObject* root = engine::GameObject::Find("CreateJson");
    // With the desktop dialog off since SetUp, the same button opens the built-in chooser.
    ASSERT_TRUE(Tap(root->FindInDescendants("CreateJsonBtn"), "CreateJsonBtn"));
    editor::InAppFileChooser* chooser = root->GetComponent<editor::CreateJson>()->Chooser();
    ASSERT_TRUE(chooser && chooser->IsOpen());
    EXPECT_EQ(chooser->Folder(), editor::CreateJson::InitialFolder());
    chooser->ShowFolder(m_dir.Dir());
    // Three entries were made but two are listed: notes.txt is left out. Folders come before files
    // whatever their names, since "sub" would sort after "a.json".
    ASSERT_EQ(chooser->Entries().size(), 2u);
    EXPECT_TRUE(chooser->Entries()[0].folder);
    EXPECT_EQ(chooser->Entries()[1].name, "a.json");
    // A bare name is taken relative to the folder on show, so "new.json" ends up as a path inside
    // the test's directory, although no such file was there to pick.
    ASSERT_TRUE(Type(root->FindInDescendants("PathInput"), "new.json", "PathInput"));
    ASSERT_TRUE(Tap(root->FindInDescendants("OkBtn"), "OkBtn"));
    EXPECT_FALSE(chooser->IsOpen());
    EXPECT_EQ(editor::EditorDynamicData::Ins().JsonFilePath, m_dir.File("new.json"));
    // The editor is reached once a level id is typed.
    EXPECT_FALSE(root->FindInDescendants("GoEditBtn")->activeSelf());
    ASSERT_TRUE(Type(root->FindInDescendants("InputLevelID"), "4", "InputLevelID"));
    ASSERT_TRUE(Tap(root->FindInDescendants("GoEditBtn"), "GoEditBtn"));
    // Waits for the editor object alone, not for its grids, because the test checks just that the
    // typed id came along through EditorDynamicData.
    ASSERT_TRUE(StepUntil([this] { return Editor() != nullptr; }));
    EXPECT_EQ(editor::EditorDynamicData::Ins().iLevelID, 4);
}

}  // namespace editortest
