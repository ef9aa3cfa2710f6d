/*
 * Checks that settings and tables read from text files are parsed once, kept per path and read
 * again after their cache is cleaned. The fixture writes the files into a temporary folder that
 * serves as the root of the resource store. Two caches lie on the way, the store's and the
 * parsers', so a changed file shows up only after both are cleared: Write clears the first, and
 * the tests clean the second.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "support/TempDir.h"
#include "engine/res/Resources.h"
#include "framework/messaging/Singleton.h"
#include "framework/util/GCConf.h"
#include "framework/util/GCExcelConf.h"

using namespace Vudura;

namespace {

class GCConfTest : public ::testing::Test {
protected:
    void SetUp() override {
        SingletonRegistry::ResetAllForTesting();
        store.SetRoot(dir.Dir());
        engine::FileSystem::CreateDirectories(dir.File("Config"));
        // The text begins with the UTF-8 byte order mark, so finding [main] proves that the mark
        // does not spoil the first section.
        Write("Config/game.txt", "\xEF\xBB\xBF[main]\nlives = 3\nspeed = 1.25\nname = cube\n");
        Write("Config/table.txt", "id\tname\n7\tseven\n");
    }
    void TearDown() override { SingletonRegistry::ResetAllForTesting(); }
    void Write(const std::string& path, const std::string& text) {
        ASSERT_TRUE(engine::FileSystem::WriteText(dir.File(path), text));
        // Without this the store could go on serving the old text, and a test could not tell which
        // cache had kept it.
        store.ClearCache();
    }

    testsupport::TempDir dir;
    engine::Engine engine;
    engine::Resources& store = engine.GetService<engine::Resources>();
};

TEST_F(GCConfTest, TypedValuesComeFromTheCachedParse) {
    EXPECT_EQ(GCConf::GetValueInt("lives", "Config/game", "main", 0), 3);
    EXPECT_FLOAT_EQ(GCConf::GetValueFloat("speed", "Config/game", "main", 0), 1.25f);
    EXPECT_EQ(GCConf::GetValueStr("name", "Config/game", "main", ""), "cube");

    Write("Config/game.txt", "[main]\nlives = 5\n");
    EXPECT_EQ(GCConf::GetValueInt("lives", "Config/game", "main", 0), 3) << "the parse is kept per path";
    GCConf::CleanCache("Config/game");
    EXPECT_EQ(GCConf::GetValueInt("lives", "Config/game", "main", 0), 5);
    GCConf::CleanCacheAll();
    // Both results live until the comparison is done, so two different addresses mean two separate
    // parses.
    EXPECT_NE(GCConf::GetConfPare("Config/game", false), GCConf::GetConfPare("Config/game", false))
        << "without bCache nothing is kept";
}

TEST_F(GCConfTest, AMissingFileReadsAsEmptyWithOneBadFormatLine) {
    engine::ScopedLogCapture log;
    std::shared_ptr<ConfFileParse> conf = GCConf::GetConfPare("Config/none", true);
    ASSERT_TRUE(conf);
    EXPECT_TRUE(conf->Sections().empty());
    EXPECT_TRUE(log.Contains("conf in bad format: null"));
    EXPECT_EQ(GCConf::GetConfStr("Config/none"), "");
    // The default comes back when the file is missing, and a negative one cannot be mistaken for a
    // value read.
    EXPECT_EQ(GCConf::GetValueInt("lives", "Config/none", "main", -4), -4);
}

TEST_F(GCConfTest, TablesAreCachedUntilCleaned) {
    std::shared_ptr<ExcelFileParse> table = GCExcelConf::GetConfPare("Config/table", true);
    EXPECT_EQ(table->GetString(0, "name", ""), "seven");
    EXPECT_EQ(GCExcelConf::GetConfPare("Config/table", true), table);
    GCExcelConf::CleanCacheAll();
    // The table variable still holds the old parse, so the new one cannot happen to get the same
    // address.
    EXPECT_NE(GCExcelConf::GetConfPare("Config/table", true), table);
    EXPECT_EQ(GCExcelConf::GetConfStr("Config/table"), "id\tname\n7\tseven\n");
}

}  // namespace
