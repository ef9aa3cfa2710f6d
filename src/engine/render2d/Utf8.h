#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 as text files, templates and log lines carry it. Broken input (a stray continuation
// byte, a cut-off sequence, an over-long form, a surrogate, anything past U+10FFFF) never stops
// the text: each broken piece reads as one U+FFFD, and decoding goes on with the next byte that
// could start a character, so one bad byte costs one character, not the rest of the line.
class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    // The code point starting at `pos`; `pos` moves past it (always by at least one byte).
    // Call only with pos < text.size().
    static char32_t Next(std::string_view text, std::size_t& pos);
    static std::u32string Decode(std::string_view text);
    // Appends the encoding of `codePoint` (U+FFFD for values that are not characters).
    static void Append(std::string& out, char32_t codePoint);
    static std::string Encode(std::u32string_view text);
};

}  // namespace engine
