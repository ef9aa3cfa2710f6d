/*
 * Builds message catalogues in memory, byte by byte, and checks what MoReader makes of them. Build
 * turns pairs of id and translation into a MoFile; Read takes its bytes and gives back a
 * catalogue, or null with one logged error. The damage cases start from the same good entries and
 * then spoil the bytes, so the offsets they expect follow from the layout Build writes. With five
 * entries the id table starts at byte 28, the translation table at 68 and the strings at 108.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/i18n/MoReader.h"

namespace engine {
namespace {

// A catalogue laid out as msgfmt lays it out: header, id table, translation table, then the
// strings, each ended by a zero byte; words in the chosen byte order.
struct MoFile {
    std::vector<std::uint8_t> bytes;
    bool bigEndian = false;

    // Writes v as four bytes and grows the file with zero bytes when the word lies past its end.
    // The magic number 0x950412DE becomes DE 12 04 95 in little endian and 95 04 12 DE in big
    // endian.
    void Put(std::size_t at, std::uint32_t v) {
        if (bytes.size() < at + 4) bytes.resize(at + 4);
        for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(v >> (bigEndian ? 24 - 8 * i : 8 * i));
    }
    // Reverses Put in the same byte order. It does no bounds check, so the four bytes at this
    // place must exist.
    std::uint32_t Get(std::size_t at) const {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(bytes[at + i]) << (bigEndian ? 24 - 8 * i : 8 * i);
        return v;
    }
    // The (length, offset) pair of entry i in the id (0) or translation (1) table.
    std::size_t Pair(int table, std::size_t i) const { return Get(12 + 4 * table) + 8 * i; }
};

// The tables have a fixed size once n is known, so the strings can be placed in one pass. For
// kEntries the empty id takes byte 108, "Start" begins at 109 and its zero byte is at 114.
MoFile Build(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian = false) {
    MoFile file;
    file.bigEndian = bigEndian;
    const std::uint32_t n = std::uint32_t(entries.size());
    file.Put(0, 0x950412DE);
    file.Put(4, 0);
    file.Put(8, n);
    file.Put(12, 28);
    file.Put(16, 28 + 8 * n);
    file.Put(20, 0);
    file.Put(24, 0);
    std::size_t at = 28 + 16 * n;
    auto put = [&](std::size_t pair, const std::string& s) {
        file.Put(pair, std::uint32_t(s.size()));
        file.Put(pair + 4, std::uint32_t(at));
        // This never shrinks the file, because at starts behind both tables and only grows. The
        // extra byte is the ending zero, which the copy below does not touch.
        file.bytes.resize(at + s.size() + 1, 0);
        std::copy(s.begin(), s.end(), file.bytes.begin() + std::ptrdiff_t(at));
        at += s.size() + 1;
    };
    for (std::uint32_t i = 0; i < n; ++i) put(28 + 8 * i, entries[i].first);
    for (std::uint32_t i = 0; i < n; ++i) put(28 + 8 * n + 8 * i, entries[i].second);
    return file;
}

// The explicit lengths 18 and 10 matter: the plural id holds a zero byte between its two forms,
// where a plain literal would be cut. "Back" is a literal of its own because B, a and c are hex
// digits and would otherwise be read as part of the \x04 escape.
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"", "Language: zh_CN\nPlural-Forms: nplurals=1; plural=0;\n"},
    {"Start", "开始"},
    {"Level {0}", "第 {0} 关"},
    {std::string("{0} star\0{0} stars", 18), std::string("{0} 颗星", 10)},
    {std::string("menu\x04" "Back"), "返回"},
};

TEST(MoReaderTest, ReadsBothByteOrders) {
    for (bool bigEndian : {false, true}) {
        const MoFile file = Build(kEntries, bigEndian);
        auto catalogue = MoReader().Read(file.bytes);
        ASSERT_NE(catalogue, nullptr) << "big endian: " << bigEndian;
        // Five entries went in, but the one with the empty id is the header and is not counted.
        EXPECT_EQ(catalogue->Size(), 4u);
        auto text = [&](std::string_view id) {
            const std::string* found = catalogue->Find(id);
            return found ? *found : std::string("(missing)");
        };
        EXPECT_EQ(text("Start"), "开始");
        EXPECT_EQ(text("Level {0}"), "第 {0} 关");
        // A plural entry is found by its singular and gives its first form.
        EXPECT_EQ(text("{0} star"), "{0} 颗星");
        EXPECT_EQ(text("menu\x04" "Back"), "返回");
        EXPECT_EQ(catalogue->Find("Back"), nullptr) << "a context is part of the id";
        EXPECT_EQ(catalogue->Find(""), nullptr) << "the header is no text";
        EXPECT_EQ(catalogue->HeaderField("Language"), "zh_CN");
        EXPECT_EQ(catalogue->Find("Quit"), nullptr);
    }
}

TEST(MoReaderTest, AnEmptyCatalogueIsACatalogue) {
    // With no entries the file is just the 28 header bytes, and both tables start exactly at its
    // end. A bounds check must let a table of zero length stand there.
    auto catalogue = MoReader().Read(Build({}).bytes);
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->Size(), 0u);
}

// Each damage, and the error line it must give: the byte offset names where the fault lies.
struct Damage {
    // The first letter also picks the byte order in the test below: names starting with s are
    // built big endian, so renaming a case can change what it covers.
    const char* name;
    void (*apply)(MoFile&);
    // A part of the logged line, looked up with Contains.
    const char* error;
};

// Table and string faults are reported at the header word or pair that holds the bad value, not at
// the place it points to. Entry 1 has its id pair at 28 + 8 = 36 and its translation pair at 68 +
// 8 = 76; entry 4 has its translation pair at 68 + 32 = 100. The table offset 4294967280 matters
// because adding the table's 40 bytes in 32 bits would wrap round to 24 and look valid.
const Damage kDamages[] = {
    {"empty", [](MoFile& f) { f.bytes.clear(); }, "MoReader: file ends early (a header needs 28 bytes) at byte 0"},
    {"cut inside the header", [](MoFile& f) { f.bytes.resize(20); }, "at byte 20"},
    {"bad magic", [](MoFile& f) { f.bytes[0] ^= 0xFF; }, "bad magic number) at byte 0"},
    {"unknown major revision", [](MoFile& f) { f.Put(4, 2u << 16); }, "unknown revision 2.0 at byte 4"},
    {"more entries than the limit", [](MoFile& f) { f.Put(8, 0xFFFFFFFF); }, "4294967295 entries exceed the limit at byte 8"},
    {"more entries than the tables hold", [](MoFile& f) { f.Put(8, 60000); }, "message id table of 60000 entries at 28 runs past the end at byte 12"},
    {"id table outside the file", [](MoFile& f) { f.Put(12, 0xFFFFFFF0); }, "message id table of 5 entries at 4294967280 runs past the end at byte 12"},
    {"translation table outside the file", [](MoFile& f) { f.Put(16, std::uint32_t(f.bytes.size() - 8)); }, "translation table of 5 entries"},
    {"string offset outside the file", [](MoFile& f) { f.Put(f.Pair(0, 1) + 4, 0xFFFFFFFF); }, "runs past the end at byte 36"},
    {"string length past the end", [](MoFile& f) { f.Put(f.Pair(1, 4), std::uint32_t(f.bytes.size())); }, "runs past the end at byte 100"},
    {"string too long for the limit", [](MoFile& f) { f.Put(f.Pair(1, 1), 0x7FFFFFFF); }, "string of 2147483647 bytes exceeds the limit at byte 76"},
    {"string without its zero byte", [](MoFile& f) { f.bytes[f.Get(f.Pair(0, 1) + 4) + 5] = 'x'; }, "string is not ended by a zero byte"},
    {"cut in the strings", [](MoFile& f) { f.bytes.resize(f.bytes.size() - 3); }, "runs past the end"},
};

TEST(MoReaderTest, DamagedFilesAreRefusedWithTheOffset) {
    for (const Damage& d : kDamages) {
        MoFile file = Build(kEntries, /*bigEndian=*/d.name[0] == 's');  // some in each byte order
        d.apply(file);
        ScopedLogCapture log;
        EXPECT_EQ(MoReader().Read(file.bytes), nullptr) << d.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, d.error)) << d.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0].second);
        // Reading stops at the first fault, so one damage must not set off a row of errors.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << d.name;
    }
}

TEST(MoReaderTest, LimitsBoundWhatAFileMayHold) {
    const MoFile file = Build(kEntries);
    struct Case {
        MoLimits limits;
        const char* error;
    };
    // The header entry counts towards maxEntries, though not towards Size. The last case also
    // fixes the reading order: the first entry's 52 byte translation, with its pair at 68, is
    // refused before the 9 byte id "Level {0}", with its pair at 44, is reached. So entries are
    // read id and translation together, not table by table.
    const Case kCases[] = {
        {{.maxBytes = 64}, "exceeds the limit at byte 0"},
        {{.maxEntries = 4}, "5 entries exceed the limit at byte 8"},
        {{.maxStringLength = 8}, "bytes exceeds the limit at byte 68"},
    };
    for (const Case& c : kCases) {
        ScopedLogCapture log;
        EXPECT_EQ(MoReader(c.limits).Read(file.bytes), nullptr) << c.error;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.error;
    }
}

}  // namespace
}  // namespace engine
