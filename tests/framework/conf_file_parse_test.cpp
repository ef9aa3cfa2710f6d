/*
 * Exercises a reader and writer of sectioned key=value text. Most tests parse one shared sample
 * and query it through string, number and list getters. Typed getters return the caller's default
 * when a value is missing or malformed, so reading never fails loudly. The rest cover writing,
 * where numbers must not depend on the process locale, and a trip through a real file with a byte
 * order mark.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "support/TempDir.h"
#include "framework/util/ConfFileParse.h"

using namespace Vudura;

namespace {

// The sample packs the awkward lines together: a repeated key, escaped brackets, a line without
// "=", text after a header, a Windows line ending and a last section with no keys.
const char* kSample =
    "# a comment\n"
    "top = 1\n"
    "\n"
    "[s]\n"
    "a = 1 = 2\n"
    "a = 3\n"
    "title=[[x]]\n"
    "link = [[a]] and [[b]] and [[c\n"
    "n = 42\n"
    "f = -1.25e1\n"
    "bad = twelve\n"
    "ints = 1,x,3,,4\n"
    "floats = 1.5;nope;-2\n"
    "bar = 1||2|3|\n"
    "junk = 1|a\n"
    "no equals here\n"
    "[ other ] trailing text\n"
    "k=v\r\n"
    "[x]\n";

class ConfFileParseTest : public ::testing::Test {
protected:
    void SetUp() override { conf.LoadStr(kSample); }
    ConfFileParse conf;
};

TEST_F(ConfFileParseTest, LinesReadAsTheFormatSays) {
    struct Case { const char* section; const char* key; const char* value; };
    const Case kCases[] = {
        {"", "top", "1"},
        {"s", "a", "1 = 2"},          // further "=" stay in the value, the first line of a key wins
        {"s", "title", "[x]"},        // escaped brackets are a key line, not a header
        {"s", "link", "[a] and [b] and [[c"},  // an unpaired "[[" stops the replacement
        {"other", "k", "v"},          // the header's name is trimmed, the rest of its line ignored
    };
    for (const auto& c : kCases) {
        EXPECT_TRUE(conf.HasKey(c.section, c.key)) << c.section << "/" << c.key;
        EXPECT_EQ(conf.GetString(c.section, c.key, "missing"), c.value) << c.section << "/" << c.key;
    }
    EXPECT_EQ(conf.Sections().count("x"), 1u);  // "[x]" alone starts a section
    EXPECT_FALSE(conf.Contains("s", "no equals here"));
    EXPECT_EQ(conf.GetString("nope", "a", "dflt"), "dflt");
}

TEST_F(ConfFileParseTest, ALineWithoutEqualsIsLoggedAndSkipped) {
    engine::ScopedLogCapture log;
    ConfFileParse other;
    other.LoadStr("[s]\nno equals here\nk=v\n");
    EXPECT_TRUE(log.Contains("conf in bad format: no equals here"));
    EXPECT_EQ(other.GetString("s", "k", ""), "v");
}

TEST_F(ConfFileParseTest, TypedReadsFallBackToTheDefault) {
    EXPECT_EQ(conf.GetInt("s", "n", -1), 42);
    EXPECT_EQ(conf.GetInt("s", "bad", -1), -1);
    // An int read of "-1.25e1" gives the default rather than a truncated -12, while the float read
    // below gets -12.5.
    EXPECT_EQ(conf.GetInt("s", "f", -1), -1);
    EXPECT_EQ(conf.GetInt("s", "missing", 7), 7);
    EXPECT_FLOAT_EQ(conf.GetFloat("s", "f", 0), -12.5f);
    EXPECT_FLOAT_EQ(conf.GetFloat("s", "bad", 9.f), 9.f);
    // List items that do not parse are dropped, not replaced: "1,x,3,,4" loses "x" and the empty
    // item and keeps 1, 3 and 4.
    EXPECT_EQ(conf.GetIntList("s", "ints", ','), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(conf.GetFloatList("s", "floats", ';'), (std::vector<float>{1.5f, -2.f}));
    EXPECT_TRUE(conf.GetIntList("s", "missing", ',').empty());
}

TEST_F(ConfFileParseTest, ParesSectionAppendsOrRefusesWhole) {
    std::vector<int> list{9};
    EXPECT_TRUE(conf.ParesSection(list, "s", "bar"));
    // Values are appended after the 9 already there, and the empty pieces of "1||2|3|" are
    // skipped.
    EXPECT_EQ(list, (std::vector<int>{9, 1, 2, 3}));
    // A missing key counts as success and adds nothing, so true does not mean that values were
    // found.
    EXPECT_TRUE(conf.ParesSection(list, "s", "missing"));
    engine::ScopedLogCapture log;
    // The 1 in "1|a" parses before the "a" fails, yet it must not reach the list: either the whole
    // line is added or none of it.
    EXPECT_FALSE(conf.ParesSection(list, "s", "junk"));
    EXPECT_EQ(list, (std::vector<int>{9, 1, 2, 3}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(ConfFileParseNumbers, ReadAndWrittenTheSameUnderADecimalCommaLocale) {
    // de_DE writes 1,500; the file must still say 1.500 and read 1.5.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    std::string saved = previous ? previous : "C";
    bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    ConfFileParse conf;
    conf.SetFloat("s", "f", 1.5f);
    conf.SetInt("s", "i", -3);
    conf.SetString("t", "k", "v");
    EXPECT_EQ(conf.GetString("s", "f", ""), "1.500");
    EXPECT_EQ(conf.GetString("s", "i", ""), "-3");
    ConfFileParse read;
    read.LoadStr("[s]\nf = 2.25\ng = 1,5\n");
    EXPECT_FLOAT_EQ(read.GetFloat("s", "f", 0), 2.25f);
    // A comma is never a decimal point in the file, so "1,5" is malformed and gives the default,
    // not 1.5 or 1.
    EXPECT_FLOAT_EQ(read.GetFloat("s", "g", -1), -1.f);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
    if (!switched) GTEST_LOG_(INFO) << "no decimal-comma locale installed; checked under the C locale only";
}

TEST(ConfFileParseWrite, SerialFormRoundTripsThroughAFile) {
    testsupport::TempDir dir;
    ConfFileParse conf;
    conf.SetString("", "top", "1");
    conf.SetString("b", "k", "v = w");
    conf.SetFloat("a", "f", 0.25f);
    conf.SetInt("a", "gone", 1);
    conf.Delete("a", "gone");
    // Deleting from a section that does not exist must not create it, as the serial form below
    // shows.
    conf.Delete("none", "x");
    // Sections come out sorted by name, not in the order they were set, with the unnamed one first
    // as "[]". The value "v = w" needs no escaping, since reading splits at the first "=".
    EXPECT_EQ(conf.GetSerialString(), "[]\ntop=1\n[a]\nf=0.250\n[b]\nk=v = w\n");
    ASSERT_TRUE(conf.Save(dir.File("x.conf")));

    std::optional<std::vector<std::uint8_t>> bytes = engine::FileSystem::ReadBytes(dir.File("x.conf"));
    ASSERT_TRUE(bytes);
    // A UTF-8 mark is put in front of the saved bytes. Left in place, it would become part of the
    // first line and spoil the "[]" header.
    std::vector<std::uint8_t> withBom{0xEF, 0xBB, 0xBF};
    withBom.insert(withBom.end(), bytes->begin(), bytes->end());
    ConfFileParse back;
    back.Load(withBom);
    EXPECT_EQ(back.GetSerialString(), conf.GetSerialString());
}

TEST(ConfFileParseBom, OnlyStrippedFromInputsLongerThanTheMark) {
    const std::vector<std::uint8_t> bom{0xEF, 0xBB, 0xBF};
    const std::vector<std::uint8_t> longer{0xEF, 0xBB, 0xBF, 'a'};
    // An input that is nothing but the mark comes back whole, all 3 bytes. With one byte more, the
    // mark is removed and 1 byte remains.
    EXPECT_EQ(ConfFileParse::GetBytesWithoutUTF8Bom(bom).size(), 3u);
    EXPECT_EQ(ConfFileParse::GetBytesWithoutUTF8Bom(longer).size(), 1u);
}

}  // namespace
