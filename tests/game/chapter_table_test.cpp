/*
 * Loads the chapter table through DataManager and looks up its rows through ExcelDataMgr, with the
 * shipped assets and with broken files. The fixture points the engine's Resources at a root
 * folder, LoadAll fills p_chapter from there, and GetConfigTableDataByID reads that table. A test
 * that needs other bytes moves the root to a temporary folder and loads again. Singletons outlive
 * a test, so they are reset on both sides of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "framework/messaging/Singleton.h"
#include "game/progress/ChapterSerializer.h"
#include "game/progress/DataManager.h"
#include "game/progress/ExcelDataMgr.h"
#include "support/TempDir.h"

namespace game {
namespace {

using engine::LogLevel;
namespace fs = std::filesystem;

class ChapterTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vudura::SingletonRegistry::ResetAllForTesting();
        UseRoot(CUBEPAIRS_ASSET_DIR);
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the singletons are reset
        // while the engine still exists.
        Vudura::SingletonRegistry::ResetAllForTesting();
    }

    void UseRoot(const std::string& root) { engine.GetService<engine::Resources>().SetRoot(root); }

    // A resource root of its own holding only "BinConfigData/chapter" with these bytes.
    void UseChapterBytes(const std::vector<std::uint8_t>& bytes) {
        fs::create_directories(m_dir.Path() / "BinConfigData");
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete before anything loads it. Opening it again empties it first, which lets one
        // test write several versions in turn.
        std::ofstream(m_dir.Path() / "BinConfigData" / "chapter.bytes", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        UseRoot(m_dir.Dir());
    }

    engine::Engine engine;
    testsupport::TempDir m_dir;
};

TEST_F(ChapterTableTest, TheShippedTableCoversEveryPlayableLevelAndEveryBoxLevel) {
    DataManager::Ins().LoadAll();
    ASSERT_NE(DataManager::Ins().p_chapter, nullptr);
    std::ifstream shapes(std::string(CUBEPAIRS_ASSET_DIR) + "/Config/Shape.json");
    const int levels = static_cast<int>(nlohmann::json::parse(shapes).size());
    ASSERT_GT(levels, 0);
    // Boxes sit on the 3rd and 6th level of each group of six, up to the group of the last level.
    const int lastGroupEnd = (levels + 5) / 6 * 6;
    for (int id = 1; id <= lastGroupEnd; ++id) {
        const bool box = id % 6 == 3 || id % 6 == 0;
        if (id > levels && !box) continue;
        const chapterItem* row = ExcelDataMgr::Ins().GetConfigTableDataByID(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_GT(row->Time, 0) << id;
        if (box) {
            EXPECT_GT(row->RegroupNum + row->PropNum, 0) << "box level " << id << " gives nothing";
        }
    }
}

TEST_F(ChapterTableTest, LevelZeroHasNoRow) {
    DataManager::Ins().LoadAll();
    engine::ScopedLogCapture log;
    EXPECT_EQ(ExcelDataMgr::Ins().GetConfigTableDataByID(0), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can't find the id 0 in chapter"));
}

TEST_F(ChapterTableTest, LoadingAgainReplacesTheTableWithAFreshOne) {
    DataManager::Ins().LoadAll();
    ASSERT_NE(DataManager::Ins().p_chapter, nullptr);
    // A copy, because the second load replaces the table that the pointer leads into.
    const chapterItem first = *ExcelDataMgr::Ins().GetConfigTableDataByID(1);
    DataManager::Ins().p_chapter->Dict.erase(1);
    // One row is taken out and one put in. A load that merged into the old table would bring row 1
    // back but keep 9999.
    DataManager::Ins().p_chapter->Dict[9999] = {};

    DataManager::Ins().LoadAll();
    const chapterItem* again = ExcelDataMgr::Ins().GetConfigTableDataByID(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(*again, first);
    EXPECT_EQ(DataManager::Ins().p_chapter->Dict.count(9999), 0u);
}

TEST_F(ChapterTableTest, AResourceThatHoldsNoChapterLeavesNoTable) {
    chapter table;
    table.Dict[1] = {0, 1, 2, 60, 3};
    const auto good = ChapterSerializer::ToBytes(table);
    // Ten bytes off the end leave the header whole, so the reader starts normally and fails later.
    const std::vector<std::uint8_t> cut(good.begin(), good.end() - 10);
    // The root's class name is the first "chapter" in the stream; "xhapter" is another class.
    std::vector<std::uint8_t> otherRoot = good;
    const std::string name = "\x07" "chapter";
    auto at = std::search(otherRoot.begin(), otherRoot.end(), name.begin(), name.end());
    ASSERT_NE(at, otherRoot.end());
    // at[0] is the length byte, so at[1] is the first letter; the length of 7 stays right.
    at[1] = 'x';

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* logLine;
    };
    // The first and last case fail in the reader, the middle one only when the graph is turned
    // into a table; the log line tells them apart.
    const Case kCases[] = {
        {"cut short", cut, "NrbfReader: stream ends early"},
        {"another root class", otherRoot, "the root object is no chapter"},
        {"no graph at all", {'[', ']'}, "NrbfReader: no stream header"},
    };
    for (const auto& c : kCases) {
        // A table loaded before must not survive a failed load.
        UseRoot(CUBEPAIRS_ASSET_DIR);
        DataManager::Ins().LoadAll();
        ASSERT_NE(DataManager::Ins().p_chapter, nullptr);

        UseChapterBytes(c.bytes);
        // Opened after the good load, so it holds only what the failed load and the lookup below
        // write.
        engine::ScopedLogCapture log;
        DataManager::Ins().LoadAll();
        EXPECT_EQ(DataManager::Ins().p_chapter, nullptr) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logLine)) << c.name;
        EXPECT_EQ(ExcelDataMgr::Ins().GetConfigTableDataByID(1), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "can't find the id 1 in chapter")) << c.name;
    }
}

TEST_F(ChapterTableTest, AMissingResourceLeavesNoTable) {
    // Called for its side effects: it creates the folder and moves the root there. Removing the
    // file then leaves a valid root without the resource.
    UseChapterBytes({});
    fs::remove(m_dir.Path() / "BinConfigData" / "chapter.bytes");
    DataManager::Ins().LoadAll();
    EXPECT_EQ(DataManager::Ins().p_chapter, nullptr);
    EXPECT_EQ(DataManager::Ins().Load("chapter"), nullptr);
}

}  // namespace
}  // namespace game
