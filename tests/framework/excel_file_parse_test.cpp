#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "framework/util/ExcelFileParse.h"

using namespace Vudura;

namespace {

TEST(ExcelFileParseTest, CellsByRowAndTitle) {
    ExcelFileParse table;
    ASSERT_TRUE(table.LoadStr("# made by hand\n id \tname\tpos\tspeed\n7\tseven\t1,2\t2.5\n\n8\t eight \tx,3,4,5\tfast\r\n9"));
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_TRUE(table.HasRowIndex(2));
    EXPECT_FALSE(table.HasRowIndex(3));
    EXPECT_FALSE(table.HasRowIndex(-1));
    EXPECT_EQ(table.GetColIndex("id"), 0);  // titles are trimmed
    EXPECT_EQ(table.GetColIndex("nope"), -1);
    EXPECT_EQ(table.GetString(0, "name", ""), "seven");
    EXPECT_EQ(table.GetString(1, "name", ""), " eight ");  // cells stay as they stand
    EXPECT_EQ(table.GetString(2, "name", "short row"), "short row");
    EXPECT_EQ(table.GetString(5, "name", "no row"), "no row");
    EXPECT_EQ(table.GetRowIndex("id", "7"), 0);
    EXPECT_EQ(table.GetRowIndex("id", "9"), 2);
    EXPECT_EQ(table.GetRowIndex("name", "eight"), -1);  // ordinal, untrimmed comparison
    EXPECT_EQ(table.GetRowIndex("nope", "7"), -1);
    EXPECT_EQ(table.GetInt(0, "id", -1), 7);
    EXPECT_EQ(table.GetInt(0, "name", -1), -1);
    EXPECT_FLOAT_EQ(table.GetFloat(0, "speed", 0), 2.5f);
    EXPECT_FLOAT_EQ(table.GetFloat(1, "speed", -1), -1.f);
    EXPECT_EQ(table.GetVector3(0, "pos"), glm::vec3(1, 2, 0));
    EXPECT_EQ(table.GetVector3(1, "pos"), glm::vec3(0, 3, 4));
    EXPECT_EQ(table.GetVector2(1, "pos"), glm::vec2(0, 3));
    EXPECT_EQ(table.GetVector2(2, "pos"), glm::vec2(0, 0));
}

TEST(ExcelFileParseTest, ARepeatedTitleRefusesTheTable) {
    ExcelFileParse table;
    ASSERT_TRUE(table.LoadStr("id\tname\n1\tone\n"));
    engine::ScopedLogCapture log;
    EXPECT_FALSE(table.LoadStr("id\tname\tid\n1\tone\t2\n"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"id\" appears twice"));
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.GetColIndex("name"), -1);
}

}  // namespace
