#include "editor/LevelFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "editor/EditorDynamicData.h"
#include "editor/LevelSaver.h"
#include "support/TempDir.h"
#include "framework/messaging/Singleton.h"
#include "game/core/LevelShapeLoader.h"

namespace editor {
namespace {

using game::LevelDataModel;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A dealt two-block level.
LevelSaver::Input Dealt(int id) {
    LevelSaver::Input in;
    in.iLevelID = id;
    in.listFinalCardPos = {{0, 0, 0}, {2, 0, 0}};
    in.listCardColor = {1, 1};
    in.dictAllCardNumInput = {{"CountInputEnd_000", 1}};
    return in;
}

std::string RecordLine(int id) {
    std::vector<int> work;
    return LevelSaver::MakeRecord(Dealt(id), work).ToJsonText();
}

class LevelFileTest : public ::testing::Test {
protected:
    void SetUp() override { Vudura::SingletonRegistry::ResetAllForTesting(); }
    testsupport::TempDir m_dir;
};

TEST_F(LevelFileTest, SavesKeepOneLinePerRecordSortedById) {
    struct Case {
        std::vector<int> before;  // ids in the file
        int saved;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{1, 3}, 2, {1, 2, 3}},  // added between
        {{1, 3}, 1, {1, 3}},     // replaced, same count
        {{}, 4, {4}},            // an empty file
        {{3, 1}, 2, {1, 2, 3}},  // the first save sorts
    };
    for (const Case& c : cases) {
        const std::string path = m_dir.File("levels.json");
        std::vector<LevelDataModel> records;
        for (int id : c.before) {
            std::vector<int> work;
            records.push_back(LevelSaver::MakeRecord(Dealt(id), work));
        }
        WriteAll(path, c.before.empty() ? "" : game::LevelShapeLoader::ToFileText(records));

        std::string error;
        auto& data = EditorDynamicData::Ins();
        ASSERT_TRUE(data.ChooseFile(path, error)) << error;
        std::vector<int> work;
        ASSERT_TRUE(LevelSaver::SaveCurLevelData(Dealt(c.saved), data.JsonFilePath, data.listLevelDatas, work, error))
            << error;

        std::string expected = "[\r\n";
        for (std::size_t i = 0; i < c.after.size(); ++i)
            expected += RecordLine(c.after[i]) + (i + 1 < c.after.size() ? ",\r\n" : "\r\n");
        expected += "]";
        EXPECT_EQ(ReadAll(path), expected) << "saving " << c.saved;
    }
}

TEST_F(LevelFileTest, TheSavedRecordCarriesTheEditorsNumbersNotTheGames) {
    LevelSaver::Input in = Dealt(7);
    in.iTipCount = 3;
    in.iRefreshCount = 4;
    in.iPropCount = 5;
    in.iDisLevel = 6;
    in.dictAllCardNumInput = {{"CountInputEnd_010", 2}, {"CountInputEnd_000", 1}};
    std::vector<int> work;
    EXPECT_EQ(LevelSaver::MakeRecord(in, work).ToJsonText(),
              "{\"id\":7,\"tipCount\":3,\"allTime\":200,\"refreshCount\":4,\"shapePos\":[[0,0,0],[2,0,0]],"
              "\"shapePosColor\":[1,1],\"allCard3DNum\":[2,1],\"disLevel\":6,\"allDisLevel\":8,\"propNum\":5}");
}

TEST_F(LevelFileTest, ASaveKeepsThePreviousFileAsBak) {
    const std::string path = m_dir.File("levels.json");
    std::vector<int> work;
    std::vector<LevelDataModel> records{LevelSaver::MakeRecord(Dealt(1), work)};
    WriteAll(path, game::LevelShapeLoader::ToFileText(records));
    const std::string before = ReadAll(path);

    std::string error;
    ASSERT_TRUE(LevelSaver::SaveCurLevelData(Dealt(2), path, records, work, error)) << error;
    EXPECT_EQ(ReadAll(path + ".bak"), before);
    EXPECT_NE(ReadAll(path), before);
}

TEST_F(LevelFileTest, WhatCannotBeSavedIsRefusedAndTheFileIsUntouched) {
    struct Case {
        const char* what;
        LevelSaver::Input in;
    };
    LevelSaver::Input nothing;
    LevelSaver::Input mismatched = Dealt(2);
    mismatched.listCardColor = {1};
    const Case cases[] = {{"nothing dealt", nothing}, {"cells and pictures differ", mismatched}};
    for (const Case& c : cases) {
        const std::string path = m_dir.File("levels.json");
        std::vector<int> work;
        std::vector<LevelDataModel> records{LevelSaver::MakeRecord(Dealt(1), work)};
        WriteAll(path, game::LevelShapeLoader::ToFileText(records));
        const std::string before = ReadAll(path);
        std::string error;
        EXPECT_FALSE(LevelSaver::SaveCurLevelData(c.in, path, records, work, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(ReadAll(path), before) << c.what;
        EXPECT_EQ(records.size(), 1u) << c.what;
    }
}

TEST_F(LevelFileTest, AFailedWriteSaysSoAndKeepsTheRecordInTheEditor) {
    // A folder where the file should be cannot be replaced by a file.
    const std::string path = m_dir.File("levels.json");
    std::filesystem::create_directories(path);
    std::vector<LevelDataModel> records;
    std::vector<int> work{9};
    std::string error;
    EXPECT_FALSE(LevelSaver::SaveCurLevelData(Dealt(1), path, records, work, error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(work.empty()) << "the work lists are emptied only by a save that landed";
}

TEST_F(LevelFileTest, AFileThatIsNotLevelRecordsIsRefusedAndTheChoiceKept) {
    auto& data = EditorDynamicData::Ins();
    const std::string good = m_dir.File("good.json");
    std::vector<int> work;
    WriteAll(good, game::LevelShapeLoader::ToFileText({LevelSaver::MakeRecord(Dealt(1), work)}));
    std::string error;
    ASSERT_TRUE(data.ChooseFile(good, error)) << error;

    struct Case {
        const char* name;
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"broken.json", "[{\"id\":1,", "is not JSON (byte 10)"},
        {"object.json", "{\"id\":1}", "not an array"},
        {"wrongkind.json", "[{\"id\":1,\"shapePos\":\"x\"}]", "level 1 cannot be read"},
        {"fraction.json", "[{\"id\":2.5}]", "record #1 cannot be read"},
    };
    for (const Case& c : cases) {
        const std::string path = m_dir.File(c.name);
        WriteAll(path, c.text);
        EXPECT_FALSE(data.ChooseFile(path, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(ReadAll(path), c.text) << c.name << " must never be rewritten";
        EXPECT_EQ(data.JsonFilePath, good) << c.name;
        ASSERT_EQ(data.listLevelDatas.size(), 1u) << c.name;
    }
    // A cancelled choice (no path) keeps the file and its records, and says nothing is wrong.
    EXPECT_FALSE(data.ChooseFile("", error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(data.JsonFilePath, good);
}

TEST_F(LevelFileTest, ANewPathIsCreatedEmptyAndABlankFileHoldsNoLevels) {
    auto& data = EditorDynamicData::Ins();
    std::string error;
    const std::string fresh = m_dir.File("new.json");
    ASSERT_TRUE(data.ChooseFile(fresh, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_TRUE(data.listLevelDatas.empty());
    EXPECT_EQ(data.JsonFileName, "new.json");

    const std::string blank = m_dir.File("blank.json");
    WriteAll(blank, "\xEF\xBB\xBF \r\n");
    ASSERT_TRUE(data.ChooseFile(blank, error)) << error;
    EXPECT_TRUE(data.listLevelDatas.empty());
    EXPECT_EQ(data.GetDataByID(1), nullptr);
}

// A save killed at any moment leaves the file whole: the old text or the new, nothing between.
TEST_F(LevelFileTest, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
    const std::string path = m_dir.File("levels.json");
    std::vector<LevelDataModel> big;
    for (int id = 1; id <= 200; ++id) {
        std::vector<int> work;
        big.push_back(LevelSaver::MakeRecord(Dealt(id), work));
    }
    const std::string oldText = game::LevelShapeLoader::ToFileText(big);
    WriteAll(path, oldText);
    std::vector<LevelDataModel> changed = big;
    changed[0].tipCount = 99;
    const std::string newText = game::LevelShapeLoader::ToFileText(changed);

    std::mt19937 random(12345);
    int killedMidway = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string error;
            for (int i = 0;; ++i) LevelFile::Write(path, i % 2 ? big : changed, error);
        }
        usleep(std::uniform_int_distribution<int>(0, 3000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        killedMidway += WIFSIGNALED(status);
        const std::string now = ReadAll(path);
        ASSERT_TRUE(now == oldText || now == newText) << "round " << round << ": " << now.size() << " bytes";
    }
    EXPECT_EQ(killedMidway, 60);
}

}  // namespace
}  // namespace editor
