/*
 * Checks UTF-8 decoding, stepping and encoding against hand-written byte strings. Decode must swap
 * malformed input for replacement characters rather than drop it or stop, Next must advance over
 * broken bytes too, and Encode must undo Decode for valid text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render2d/Utf8.h"

namespace engine {
namespace {

constexpr char32_t BAD = Utf8::REPLACEMENT;

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

TEST(Utf8, DecodesValidTextAndReplacesEachBrokenPieceOnce) {
    // The number of replacements follows how far a sequence was valid. E4 B8 is a good start cut
    // short, so it gives one; in E0 80 AF the 80 may not follow E0, so each of the three bytes
    // gives its own.
    const Utf8Case cases[] = {
        {"ascii", "Ab1", U"Ab1"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE4\xB8\xAD\xE6\x96\x87", U"\u4E2D\u6587"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"stray continuation byte", "a\x80" "b", {U'a', BAD, U'b'}},
        {"lead byte before ascii", "\xC3" "A", {BAD, U'A'}},
        {"truncated at the end", "ab\xE4\xB8", {U'a', U'b', BAD}},
        {"truncated four-byte then text", "\xF0\x9F\x98" "x", {BAD, U'x'}},
        {"overlong two bytes", "\xC0\xAF", {BAD, BAD}},
        {"overlong three bytes", "\xE0\x80\xAF", {BAD, BAD, BAD}},
        {"overlong four bytes", "\xF0\x80\x80\x80", {BAD, BAD, BAD, BAD}},
        {"surrogate", "\xED\xA0\x80", {BAD, BAD, BAD}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {BAD, BAD, BAD, BAD}},
        {"never valid bytes", "\xFE\xFF\xF5", {BAD, BAD, BAD}},
        {"embedded zero", std::string("a\0b", 3), {U'a', U'\0', U'b'}},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Decode(c.bytes), c.expected);
    }
}

TEST(Utf8, NextAlwaysMovesForward) {
    // A whole character, a stray continuation byte and a lead byte with nothing after it, hence
    // stops at 3, 4 and 5. If Next stood still on a broken byte, the loop would never end.
    const std::string text = "\xE4\xB8\xAD\x80\xF0";
    std::size_t pos = 0;
    std::vector<std::size_t> stops;
    while (pos < text.size()) {
        Utf8::Next(text, pos);
        stops.push_back(pos);
    }
    EXPECT_EQ(stops, (std::vector<std::size_t>{3, 4, 5}));
}

TEST(Utf8, EncodesAndRoundTrips) {
    const std::u32string text = U"a\u00E9\u4E2D\U0001F600";
    EXPECT_EQ(Utf8::Encode(text), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8::Decode(Utf8::Encode(text)), text);
    // What is not a character encodes as the replacement.
    EXPECT_EQ(Utf8::Encode(std::u32string{char32_t(0xD800), char32_t(0x110000)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine
