/*
 * Writes chapter tables to bytes, reads them back and expects the same rows, then checks that
 * streams of the wrong shape are refused. ReadBack runs the bytes through NrbfReader and hands the
 * graph to FromGraph. For the refusals, Patched swaps a few bytes of a good stream for others of
 * the same length, and the test expects a null table and an Error line that names the fault.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/serial/NrbfReader.h"
#include "game/progress/ChapterSerializer.h"

namespace game {
namespace {

using engine::LogLevel;

chapter TwoRows() {
    chapter table;
    table.Dict[1] = {0, 0, 0, 90, 1};
    table.Dict[3] = {1, 2, 3, 100, 4};
    return table;
}

std::unique_ptr<chapter> ReadBack(const std::vector<std::uint8_t>& bytes) {
    // Null can come from the reader or from FromGraph, so a test needs the log to tell which of
    // them refused.
    auto graph = engine::NrbfReader().Read(bytes);
    return graph ? ChapterSerializer::FromGraph(*graph) : nullptr;
}

// Overwrites the first occurrence of `from` (after `skip` earlier ones) with `to`, same length.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, const std::string& from, const std::string& to,
                                  int skip = 0) {
    EXPECT_EQ(from.size(), to.size());
    auto at = bytes.begin();
    for (int i = 0; i <= skip; ++i) {
        // After the first round the search starts one byte past the last match. The cast matters
        // where char is signed: byte 0xFA would otherwise not equal the char with the same bits.
        at = std::search(i ? at + 1 : at, bytes.end(), from.begin(), from.end(),
                         [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
        if (at == bytes.end()) break;
    }
    EXPECT_NE(at, bytes.end()) << from;
    if (at == bytes.end()) return bytes;
    std::copy(to.begin(), to.end(), at);
    return bytes;
}

std::string Int32Bytes(std::int32_t v) {
    std::string s(4, '\0');
    // Lowest byte first, so -6 becomes FA FF FF FF.
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

TEST(ChapterSerializerTest, TablesRoundTrip) {
    chapter wide;
    for (int id = 1; id <= 200; ++id) wide.Dict[id] = {id % 3, id % 5, id % 7, 60 + id, -id};
    wide.Dict[-5] = {1, 1, 1, 1, 1};
    // The extremes of a 32-bit int, once as key and once as value, would show a width or sign lost
    // on the way.
    wide.Dict[2147483647] = {-2147483647 - 1, 0, 0, 2147483647, 0};
    for (const chapter& table : {chapter{}, TwoRows(), wide}) {
        auto read = ReadBack(ChapterSerializer::ToBytes(table));
        ASSERT_NE(read, nullptr) << table.Dict.size();
        EXPECT_EQ(read->Dict, table.Dict);
    }
}

TEST(ChapterSerializerTest, GraphsOfAnotherShapeGiveNoTable) {
    const auto good = ChapterSerializer::ToBytes(TwoRows());
    // The second pair reuses the first one's shape (id -6) and carries key 3 next.
    const std::string secondPair = Int32Bytes(-6) + Int32Bytes(3);
    const std::string secondPairUnderKey1 = Int32Bytes(-6) + Int32Bytes(1);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* fault;
    };
    // Names in the stream carry their length in front, 7 for chapter and 11 for chapterItem, so
    // swapping a letter keeps the rest aligned. Some literals are split because a hex escape would
    // also take in a following c or D, which are hex digits.
    const std::vector<Case> kCases = {
        {"root of another class", Patched(good, std::string("\x07") + "chapter", std::string("\x07") + "chaptex"),
         "the root object is no chapter"},
        {"no Dict member", Patched(good, "\x04" "Dict", "\x04" "Dick"), "the chapter has no Dict"},
        // The first name is the member's declared type, the second the dictionary's own class.
        {"Dict of another type", Patched(good, "Dictionary`2[[", "Dictionarz`2[[", 1), "the chapter's Dict is unreadable"},
        {"row of another class", Patched(good, "\x0b" "chapterItem\x05", "\x0b" "chapterIten\x05"),
         "the row of level 1 is no chapterItem"},
        {"row without Time", Patched(good, "\x04Time", "\x04Tima"), "the row of level 1 has no integer Time"},
        // Same width, so the stream still reads: a real number where a whole one belongs.
        {"Time stored as a float", Patched(good, std::string("\x08\x08\x08\x08\x08", 5), std::string("\x08\x08\x08\x0b\x08", 5)),
         "the row of level 1 has no integer Time"},
        {"two rows under one id", Patched(good, secondPair, secondPairUnderKey1), "level 1 has two rows"},
    };
    for (const auto& c : kCases) {
        // A fresh capture for each case keeps an earlier case's line from counting here.
        engine::ScopedLogCapture log;
        EXPECT_EQ(ReadBack(c.bytes), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.fault)) << c.name;
    }
}

}  // namespace
}  // namespace game
