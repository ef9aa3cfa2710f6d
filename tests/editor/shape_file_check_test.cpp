#include "editor/ShapeFileCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

using Status = ShapeFileCheck::Status;

const std::string FIXTURES = CUBEPAIRS_TEST_DIR "/editor/fixtures/";

TEST(ShapeFileCheckTest, EveryRecordIsReportedWithItsVerdict) {
    struct Expected {
        std::string line;
        Status status;
    };
    struct Case {
        std::string file;
        bool passed;
        std::vector<Expected> levels;
    };
    const Case cases[] = {
        {"solvable.json",
         true,
         {{"level 1: 6 blocks, 3 pictures, solvable", Status::Solvable},
          {"level 2: 28 blocks, 14 pictures, solvable", Status::Solvable}}},
        {"invalid.json",
         false,
         {{"level 1: 6 blocks, 3 pictures, solvable", Status::Solvable},
          {"level 2: INVALID: blocks 0 and 1 overlap at (0,0,0) and (1,0,0)", Status::Invalid},
          {"level 3: INVALID: material 5 occurs 3 times, so one of its blocks can never be paired", Status::Invalid},
          {"level 4: INVALID: 2 shapePos rows but 1 shapePosColor codes", Status::Invalid}}},
    };
    for (const Case& c : cases) {
        const ShapeFileCheck::Report report = ShapeFileCheck::CheckFile(FIXTURES + c.file);
        ASSERT_TRUE(report.readable) << c.file << ": " << report.error;
        EXPECT_EQ(report.Passed(), c.passed) << c.file;
        ASSERT_EQ(report.levels.size(), c.levels.size()) << c.file;
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            EXPECT_EQ(ShapeFileCheck::Describe(report.levels[i]), c.levels[i].line) << c.file;
            EXPECT_EQ(report.levels[i].status, c.levels[i].status) << c.levels[i].line;
        }
    }
}

TEST(ShapeFileCheckTest, AFileThatHoldsNoLevelRecordsFails) {
    struct Case {
        const char* what;
        std::string text;
        bool readable;
        const char* error;
    };
    const Case cases[] = {
        {"not JSON", "levels: none\n", false, "not valid JSON"},
        {"not an array", "{\"id\":1}", false, "not a JSON array of level records"},
        {"blank", "  \r\n", false, "empty, no levels"},
        {"an empty array", "[]", true, "no levels"},
    };
    for (const Case& c : cases) {
        const ShapeFileCheck::Report report = ShapeFileCheck::CheckText(c.text, "Shape.json");
        EXPECT_EQ(report.readable, c.readable) << c.what;
        EXPECT_FALSE(report.Passed()) << c.what;
        EXPECT_NE(report.error.find(c.error), std::string::npos) << c.what << ": " << report.error;
        EXPECT_TRUE(report.levels.empty()) << c.what;
    }
    const ShapeFileCheck::Report missing = ShapeFileCheck::CheckFile(FIXTURES + "no_such_file.json");
    EXPECT_FALSE(missing.readable);
    EXPECT_NE(missing.error.find("cannot be read"), std::string::npos);
}

TEST(ShapeFileCheckTest, ARecordWithoutAnIdIsNamedByItsPlaceAndListedLast) {
    const std::string text =
        "[{\"id\":1,\"shapePos\":[[0,0,0],[2,0,0]],\"shapePosColor\":[4,4]},"
        "{\"shapePos\":[[0,0,0],[2,0,0]],\"shapePosColor\":[4,4]},"
        "{\"id\":3,\"shapePos\":[[0,0,0],[2,0,0]],\"shapePosColor\":[4,4]}]";
    const ShapeFileCheck::Report report = ShapeFileCheck::CheckText(text, "Shape.json");
    ASSERT_EQ(report.levels.size(), 3u);
    EXPECT_EQ(ShapeFileCheck::Describe(report.levels[0]), "level 1: 2 blocks, 1 picture, solvable");
    EXPECT_EQ(ShapeFileCheck::Describe(report.levels[1]), "level 3: INVALID: level 2 is missing");
    EXPECT_EQ(ShapeFileCheck::Describe(report.levels[2]), "record #2: INVALID: no id");
    EXPECT_FALSE(report.Passed());
}

// Numbers no editor writes and no countdown can show: the level is refused, and the bounds
// themselves still pass.
TEST(ShapeFileCheckTest, NumbersOutsideTheirRangeMakeTheLevelInvalid) {
    struct Case {
        std::string members;  // of a two-block record; the others are left out, so they read as 0
        std::string verdict;
    };
    const Case cases[] = {
        {R"("allTime":-2147483648)", "INVALID: allTime is -2147483648, outside 0..3600"},
        {R"("allTime":-1)", "INVALID: allTime is -1, outside 0..3600"},
        {R"("allTime":3601)", "INVALID: allTime is 3601, outside 0..3600"},
        {R"("tipCount":2147483647)", "INVALID: tipCount is 2147483647, outside 0..999"},
        {R"("refreshCount":-5)", "INVALID: refreshCount is -5, outside 0..999"},
        {R"("propNum":1000)", "INVALID: propNum is 1000, outside 0..999"},
        {R"("allDisLevel":2147483647)", "INVALID: allDisLevel is 2147483647, outside 0..99"},
        {R"("disLevel":9,"allDisLevel":8)", "INVALID: disLevel is 9, outside 0..8"},
        {R"("allCard3DNum":[2147483647])", "INVALID: allCard3DNum holds 2147483647 pairs, outside 1..1"},
        {R"("allCard3DNum":[0])", "INVALID: allCard3DNum holds 0 pairs, outside 1..1"},
        {R"("allTime":3600,"tipCount":999,"refreshCount":999,"propNum":999,"disLevel":8,"allDisLevel":8,"allCard3DNum":[1])",
         "2 blocks, 1 picture, solvable"},
        {R"("allTime":0,"tipCount":0,"refreshCount":0,"propNum":0,"disLevel":0,"allDisLevel":0)",
         "2 blocks, 1 picture, solvable"},
    };
    for (const Case& c : cases) {
        const std::string text =
            "[{\"id\":1," + c.members + ",\"shapePos\":[[0,0,0],[2,0,0]],\"shapePosColor\":[4,4]}]";
        const ShapeFileCheck::Report report = ShapeFileCheck::CheckText(text, "Shape.json");
        ASSERT_EQ(report.levels.size(), 1u) << c.members;
        EXPECT_EQ(ShapeFileCheck::Describe(report.levels[0]), "level 1: " + c.verdict) << c.members;
        EXPECT_EQ(report.Passed(), c.verdict.find("INVALID") == std::string::npos) << c.members;
    }
}

}  // namespace
}  // namespace editor
