#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/LevelShapeLoader.h"

namespace game {
namespace {

using engine::LogLevel;

// A record with only the members the checks read.
std::string Level(int id, const std::string& cells, const std::string& codes) {
    return R"({"id":)" + std::to_string(id) + R"(,"shapePos":)" + cells + R"(,"shapePosColor":)" + codes + "}";
}

// Two blocks face to face showing one picture: the smallest level that can be finished.
std::string Pair(int id) { return Level(id, "[[6,9,0],[8,9,0]]", "[1,1]"); }

std::string File(const std::vector<std::string>& records) {
    std::string text = "[";
    for (std::size_t i = 0; i < records.size(); ++i) text += (i ? "," : "") + records[i];
    return text + "]";
}

std::vector<int> Ids(const std::vector<LevelDataModel>& levels) {
    std::vector<int> ids;
    for (const auto& l : levels) ids.push_back(l.id);
    return ids;
}

TEST(LevelShapeLoaderTest, ABrokenRecordIsRejectedAndTheOthersLoad) {
    struct Case {
        std::string record;  // stands second in the file, after a good level 1
        std::string logLine;
    };
    const Case kCases[] = {
        {R"({"id":2,"allTime":1.5,"shapePos":[[6,9,0],[8,9,0]],"shapePosColor":[1,1]})",
         R"(level 2 rejected: "allTime" is not a 32-bit integer)"},
        {R"({"id":"2","shapePos":[[6,9,0],[8,9,0]],"shapePosColor":[1,1]})",
         R"(record #2 rejected: "id" is not a 32-bit integer)"},
        {R"({"shapePos":[[6,9,0],[8,9,0]],"shapePosColor":[1,1]})", "record #2 rejected: no id"},
        {Level(0, "[[6,9,0],[8,9,0]]", "[1,1]"), "record #2 rejected: id 0 is below 1"},
        {Level(-4, "[[6,9,0],[8,9,0]]", "[1,1]"), "record #2 rejected: id -4 is below 1"},
        {R"("level two")", "record #2 rejected: not a JSON object"},
        {Level(2, "[[6,9,0],[8,9]]", "[1,1]"), "level 2 rejected: shapePos row 1 has 2 values, not 3"},
        {Level(2, "[[6,9,0],[8,9.5,0]]", "[1,1]"), "level 2 rejected: shapePos row 1 holds a value that is not"},
        {Level(2, "[[6,9,0],[8,9,0]]", "[1,1,1]"), "level 2 rejected: 2 shapePos rows but 3 shapePosColor codes"},
        {R"({"id":2,"shapePos":[[6,9,0],[8,9,0]]})", "level 2 rejected: 2 shapePos rows but 0 shapePosColor codes"},
        {Level(2, "[]", "[]"), "level 2 rejected: no blocks"},
        {R"({"id":2})", "level 2 rejected: no blocks"},
        {Level(2, "[[6,9,0],[8,9,0]]", "[91,91]"),
         "level 2 rejected: block 0 has picture code 91, which names no picture"},
        {Level(2, "[[6,9,0],[8,9,0]]", "[1,161]"), "level 2 rejected: block 1 has picture code 161"},
        {Level(2, "[[6,9,0],[8,9,0]]", "[231,1]"), "level 2 rejected: block 0 has picture code 231"},
        {Level(2, "[[6,9,0],[8,9,0]]", "[0,0]"), "level 2 rejected: block 0 has picture code 0"},
        {Level(2, "[[6,9,0],[8,9,0]]", "[300,300]"), "level 2 rejected: block 0 has picture code 300"},
        {Level(2, "[[6,9,0],[8,9,0]]", "[-5,-5]"), "level 2 rejected: block 0 has picture code -5"},
        {Level(2, "[[6,9,0],[8,100,0]]", "[1,1]"), "level 2 rejected: block 1 at (8,100,0) lies outside 0..99"},
        {Level(2, "[[6,9,-1],[8,9,0]]", "[1,1]"), "level 2 rejected: block 0 at (6,9,-1) lies outside 0..99"},
        {Level(2, "[[6,9,0],[6,9,0]]", "[1,1]"), "level 2 rejected: blocks 0 and 1 overlap at (6,9,0) and (6,9,0)"},
        {Level(2, "[[6,9,0],[0,0,0],[20,20,0],[7,10,1]]", "[1,1,2,2]"),
         "level 2 rejected: blocks 0 and 3 overlap at (6,9,0) and (7,10,1)"},
        // The earliest of several overlapped blocks is the one named.
        {Level(2, "[[0,0,0],[7,9,0],[5,9,0],[6,9,0]]", "[1,1,2,2]"),
         "level 2 rejected: blocks 1 and 3 overlap at (7,9,0) and (6,9,0)"},
        {Level(2, "[[0,0,0],[99,99,99],[98,98,98],[40,0,0]]", "[1,1,2,2]"),
         "level 2 rejected: blocks 1 and 2 overlap at (99,99,99) and (98,98,98)"},
        {Level(2, "[[6,9,0],[8,9,0],[10,9,0]]", "[5,5,105]"),
         "level 2 rejected: material 35 occurs 1 times, so one of its blocks can never be paired"},
        {Level(2, "[[6,9,0],[8,9,0]]", "[5,105]"), "level 2 rejected: material 5 occurs 1 times"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.record);
        engine::ScopedLogCapture log;
        const auto levels = LevelShapeLoader::Parse(File({Pair(1), c.record}), "Config/Shape");
        EXPECT_EQ(Ids(levels), std::vector<int>{1});
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Config/Shape: " + c.logLine));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

TEST(LevelShapeLoaderTest, BlocksThatOnlyTouchOrSitHalfOffAreKept) {
    struct Case {
        std::string cells;
        std::string codes;
    };
    const Case kCases[] = {
        {"[[6,9,0],[8,9,0]]", "[1,1]"},                                  // face to face
        {"[[6,9,0],[7,10,2]]", "[1,1]"},                                 // half off, one layer up
        {"[[6,9,0],[7,11,1]]", "[1,1]"},                                 // half off on two axes, two cells on the third
        {"[[0,0,0],[99,99,99],[97,99,99],[2,0,0]]", "[90,160,230,90]"},  // edges of the range and of the sets
        {"[[6,9,0],[8,9,0]]", "[31,101]"},                               // two sets, one material
        {"[[6,9,0],[8,9,0],[10,9,0],[12,9,0]]", "[65,205,135,65]"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.cells + " " + c.codes);
        engine::ScopedLogCapture log;
        const auto levels = LevelShapeLoader::Parse(File({Level(1, c.cells, c.codes)}), "Config/Shape");
        EXPECT_EQ(Ids(levels), std::vector<int>{1});
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST(LevelShapeLoaderTest, TheFirstRecordOfARepeatedIdIsKept) {
    engine::ScopedLogCapture log;
    const auto levels = LevelShapeLoader::Parse(
        File({Pair(1), Level(2, "[[0,0,0],[2,0,0]]", "[7,7]"), Level(2, "[[0,0,0],[0,2,0]]", "[8,8]")}), "s");
    ASSERT_EQ(Ids(levels), (std::vector<int>{1, 2}));
    EXPECT_EQ(levels[1].shapePosColor, (std::vector<int>{7, 7}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "s: level 2 rejected: id repeats record #2"));
}

TEST(LevelShapeLoaderTest, ABrokenFirstRecordLeavesTheIdToALaterGoodOne) {
    engine::ScopedLogCapture log;
    const auto levels = LevelShapeLoader::Parse(
        File({Level(1, "[[0,0,0],[1,0,0]]", "[7,7]"), Level(1, "[[0,0,0],[2,0,0]]", "[8,8]")}), "s");
    ASSERT_EQ(Ids(levels), std::vector<int>{1});
    EXPECT_EQ(levels[0].shapePosColor, (std::vector<int>{8, 8}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(LevelShapeLoaderTest, LevelsBeyondAMissingIdAreRejected) {
    struct Case {
        std::vector<std::string> records;
        std::vector<int> ids;
        std::vector<std::string> logLines;
    };
    const Case kCases[] = {
        {{Pair(1), Pair(2), Pair(4), Pair(5)},
         {1, 2},
         {"level 4 rejected: level 3 is missing", "level 5 rejected: level 3 is missing"}},
        {{Pair(5), Pair(3), Pair(2)},
         {},
         {"level 5 rejected: level 1 is missing", "level 3 rejected: level 1 is missing"}},
        // A level rejected for its own fault leaves a gap too.
        {{Pair(1), Level(2, "[[0,0,0],[0,0,0]]", "[1,1]"), Pair(3)}, {1}, {"level 3 rejected: level 2 is missing"}},
        {{Pair(3), Pair(1), Pair(2)}, {3, 1, 2}, {}},
    };
    for (const auto& c : kCases) {
        engine::ScopedLogCapture log;
        const auto levels = LevelShapeLoader::Parse(File(c.records), "Config/Shape");
        EXPECT_EQ(Ids(levels), c.ids);
        for (const auto& line : c.logLines) EXPECT_TRUE(log.Contains(LogLevel::Error, line)) << line;
    }
}

TEST(LevelShapeLoaderTest, TextThatIsNotAnArrayOfRecordsYieldsNothing) {
    struct Case {
        std::string text;
        std::string logLine;
    };
    const Case kCases[] = {
        // The parser stops at the second record's brace, the 11th byte.
        {R"([{"id":1} {"id":2}])", "levels.json: not valid JSON at byte 11"},
        {R"([{"id":1,"shapePos":[[6,9,0],[8,9,0]],"shapePosColor":[1,1])",
         "levels.json: not valid JSON at byte 60"},  // one past the end
        // A control character inside the array, after a byte-order mark.
        {"\xEF\xBB\xBF[\x01]", "levels.json: not valid JSON at byte"},
        {Pair(1), "levels.json: not a JSON array of level records (found object)"},
        {"42", "levels.json: not a JSON array of level records (found number)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        engine::ScopedLogCapture log;
        std::vector<LevelDataModel> levels;
        EXPECT_NO_THROW(levels = LevelShapeLoader::Parse(c.text, "levels.json"));
        EXPECT_TRUE(levels.empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logLine));
    }
}

// Escapes, a byte-order mark or long numbers take the slower path through the JSON library; the
// records and the checks must come out the same.
TEST(LevelShapeLoaderTest, TextOutsideTheEditorsPlainFormLoadsTheSame) {
    const std::string level2 = Level(2, "[[0,0,0],[2,0,0]]", "[7,7]");
    const std::string broken3 = R"({"id":3,"shapePos":[[0,0,0],[0,0,0]],"shapePosColor":[1,1]})";
    engine::ScopedLogCapture plainLog;
    const auto plain = LevelShapeLoader::Parse(File({Pair(1), level2, broken3}), "s");
    engine::ScopedLogCapture fancyLog;
    const auto fancy =
        LevelShapeLoader::Parse("\xEF\xBB\xBF" + File({R"({"note":"caf\u00e9 \"x\"","big":12345678901234567890,"id":1,)"
                                                       R"("shapePos":[[6,9,0],[8,9,0]],"shapePosColor":[1,1]})",
                                                       level2, broken3}),
                                "s");
    EXPECT_EQ(Ids(plain), (std::vector<int>{1, 2}));
    EXPECT_EQ(fancy, plain);
    EXPECT_TRUE(fancyLog.Contains(LogLevel::Error, "s: level 3 rejected: blocks 0 and 1 overlap"));
    EXPECT_EQ(fancyLog.Count(LogLevel::Error), 1);
}

TEST(LevelShapeLoaderTest, BlankTextIsAnEmptyFileNotAnError) {
    for (const char* text : {"", " \r\n\t", "[]", "[\r\n]"}) {
        engine::ScopedLogCapture log;
        EXPECT_TRUE(LevelShapeLoader::Parse(text, "s").empty());
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << text;
    }
}

TEST(LevelShapeLoaderTest, TheFileTextHasTheEditorsLayoutAndReadsBack) {
    std::vector<LevelDataModel> levels = LevelShapeLoader::Parse(File({Pair(1), Pair(2), Pair(3)}), "s");
    ASSERT_EQ(levels.size(), 3u);
    levels[1].tipCount = 10;
    levels[2].allCard3DNum = std::vector<int>{1};

    const std::string text = LevelShapeLoader::ToFileText(levels);
    EXPECT_EQ(text, "[\r\n" + levels[0].ToJsonText() + ",\r\n" + levels[1].ToJsonText() + ",\r\n" +
                        levels[2].ToJsonText() + "\r\n]");
    EXPECT_EQ(LevelShapeLoader::Parse(text, "s"), levels);
}

TEST(LevelShapeLoaderTest, FilesLoadFromDisk) {
    engine::ScopedLogCapture log;
    const auto levels = LevelShapeLoader::LoadFile(CUBEPAIRS_TEST_DIR "/game/fixtures/levels_3_1_2.json");
    EXPECT_EQ(Ids(levels), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    const std::string missing = CUBEPAIRS_TEST_DIR "/game/fixtures/no_such_file.json";
    EXPECT_TRUE(LevelShapeLoader::LoadFile(missing).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, missing + ": cannot be read"));
}

TEST(LevelShapeLoaderTest, TheShippedShapeFileIsValid) {
    engine::ScopedLogCapture log;
    const auto levels = LevelShapeLoader::LoadFile(CUBEPAIRS_ASSET_DIR "/Config/Shape.json");
    std::vector<int> ids(60);
    std::iota(ids.begin(), ids.end(), 1);
    EXPECT_EQ(Ids(levels), ids);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (const auto& level : levels) {
        EXPECT_GE(level.BlockCount(), 12) << level.id;
        EXPECT_LE(level.BlockCount(), 300) << level.id;
    }
}

}  // namespace
}  // namespace game
