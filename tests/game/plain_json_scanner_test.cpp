#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/PlainJsonScanner.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Writes every parse event down as text, so two event streams can be compared.
class EventLog final : public nlohmann::json_sax<Json> {
public:
    std::vector<std::string> events;

    bool null() override { return Add("null"); }
    bool boolean(bool v) override { return Add(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return Add("int " + std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Add("uint " + std::to_string(v)); }
    // The quick pass does not compute fractions; the text of the number must agree.
    bool number_float(number_float_t, const string_t& s) override { return Add("float " + s); }
    bool string(string_t& v) override { return Add("string " + v); }
    bool binary(binary_t&) override { return Add("binary"); }
    bool start_object(std::size_t) override { return Add("{"); }
    bool key(string_t& v) override { return Add("key " + v); }
    bool end_object() override { return Add("}"); }
    bool start_array(std::size_t) override { return Add("["); }
    bool end_array() override { return Add("]"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool Add(std::string e) {
        events.push_back(std::move(e));
        return true;
    }
};

struct Outcome {
    bool quick;
    bool library;
    std::vector<std::string> quickEvents;
    std::vector<std::string> libraryEvents;
};

Outcome Compare(const std::string& text) {
    EventLog quick, library;
    Outcome o;
    o.quick = PlainJsonScanner::Scan(text, quick);
    o.library = Json::sax_parse(text, &library);
    o.quickEvents = quick.events;
    o.libraryEvents = library.events;
    return o;
}

TEST(PlainJsonScannerTest, PlainTextGivesTheLibrarysEvents) {
    const char* const kTexts[] = {
        R"([{"id":1,"tipCount":10,"shapePos":[[6,9,0],[8,9,0]],"shapePosColor":[1,1],"allCard3DNum":null}])",
        "[\r\n{\"id\":2}\r\n,\r\n{ \"id\" : 3 , \"x\" : { } , \"y\" : [ ] }\r\n]",
        R"([-1,-0,0,123456789012345678,-123456789012345678,1.5,-2e10,0.5E+3,7e-2,true,false,null])",
        R"({"a":[[[[]]]],"b":{"c":{"d":"e f,g:h]}"}}})",
        "42",
        "  \"just a string\"  ",
        "[]",
        "{}",
    };
    for (const char* text : kTexts) {
        const Outcome o = Compare(text);
        EXPECT_TRUE(o.quick) << text;
        EXPECT_TRUE(o.library) << text;
        EXPECT_EQ(o.quickEvents, o.libraryEvents) << text;
    }
}

TEST(PlainJsonScannerTest, GivesUpOnAnythingElse) {
    // Valid JSON outside the plain form: the library must read these instead.
    const char* const kValidButNotPlain[] = {
        R"(["a\"b"])",     "[\"caf\xC3\xA9\"]",     R"(["\u0041"])",
        "\xEF\xBB\xBF[1]", "[1234567890123456789]", "[-1234567890123456789]",
    };
    for (const char* text : kValidButNotPlain) {
        const Outcome o = Compare(text);
        EXPECT_FALSE(o.quick) << text;
        EXPECT_TRUE(o.library) << text;
    }
    const char* const kInvalid[] = {
        "",     "   ",    "[1,]",  "[1 2]", "{\"a\" 1}", "{\"a\":1,}", "{1:2}", "[01]", "[1.]",       "[.5]",
        "[-]",  "[1e]",   "[tru]", "[nul]", "[\"open]",  "[1] x",      "[1]]",  "[[1]", "{\"a\":[1}", "[\"tab\there\"]",
        "[+1]", "[1,,2]",
    };
    for (const char* text : kInvalid) {
        const Outcome o = Compare(text);
        EXPECT_FALSE(o.quick) << text;
        EXPECT_FALSE(o.library) << text;
    }
}

TEST(PlainJsonScannerTest, DeepNestingDoesNotExhaustTheStack) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EventLog log;
    EXPECT_TRUE(PlainJsonScanner::Scan(deep, log));
    EXPECT_EQ(log.events.size(), 400000u);
}

// Damaged copies of a real shape file: whenever the quick pass accepts one, the library must
// accept it too and see the same events; whatever the library rejects, the quick pass rejects.
TEST(PlainJsonScannerTest, AgreesWithTheLibraryOnDamagedFiles) {
    std::ifstream in(CUBEPAIRS_TEST_DIR "/game/fixtures/levels_3_1_2.json", std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string original = buffer.str();
    ASSERT_FALSE(original.empty());

    const std::string alphabet = "[]{},:\"-0123456789.eE +tnfalsu\\\r\n\x01\xC3";
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    };
    int quickAccepted = 0, libraryRejected = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = original;
        for (int edits = 1 + static_cast<int>(next(2)); edits > 0; --edits) {
            const std::size_t at = next(static_cast<std::uint32_t>(text.size()));
            const char c = alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
            switch (next(3)) {
                case 0: text.erase(at, 1); break;
                case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c); break;
                default: text[at] = c; break;
            }
        }
        const Outcome o = Compare(text);
        if (o.quick) {
            ++quickAccepted;
            ASSERT_TRUE(o.library) << text;
            ASSERT_EQ(o.quickEvents, o.libraryEvents) << text;
        }
        if (!o.library) {
            ++libraryRejected;
            ASSERT_FALSE(o.quick) << text;
        }
    }
    // Both sides of the comparison were exercised.
    EXPECT_GT(quickAccepted, 100);
    EXPECT_GT(libraryRejected, 100);
}

}  // namespace
}  // namespace game
