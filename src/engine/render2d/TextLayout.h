#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render2d/RichText.h"
#include "engine/render2d/ScreenRect.h"

namespace engine {

class FontLibrary;
class FontSet;
class GlyphCache;

enum class TextAlignX { Left, Centre, Right };
enum class TextAlignY { Top, Middle, Bottom };

struct TextStyle {
    std::string font;  // "" for the default chain; see FontLibrary::Get
    int pixelSize = 24;
    glm::vec4 colour{1.0f};  // straight alpha; colour tags replace it, its alpha scales theirs
    TextAlignX alignX = TextAlignX::Left;
    TextAlignY alignY = TextAlignY::Top;
    float lineSpacing = 1.0f;  // times the font's line height
    bool wrap = true;          // break lines that do not fit the rect's width
    bool richText = true;      // colour tags are markup, not text
    int outline = 0;           // pixels; 0 for none
    glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
};

// One glyph quad of a laid-out text, in screen pixels.
struct LaidGlyph {
    ScreenRect rect;
    glm::vec4 uv{0.0f};  // (uMin, vMin, uMax, vMax) in its glyph page, vMin on top
    int page = 0;        // GlyphCache page
    glm::vec4 colour{1.0f};
    char32_t codePoint = 0;
    int face = 0;  // which font of the chain drew it (0 = the first)
    int line = 0;
    bool outline = false;
};

struct TextLine {
    std::size_t begin = 0;  // characters [begin, end) of TextLayoutResult::text
    std::size_t end = 0;
    float width = 0.0f;     // without trailing spaces
    float x = 0.0f;         // pen start
    float baseline = 0.0f;
};

struct TextLayoutResult {
    // Outline glyphs first (so no outline covers a neighbour's fill), then the fill glyphs,
    // each in text order. Characters without ink (spaces) have no glyph.
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;
    std::u32string text;          // the characters, markup taken out
    glm::vec2 size{0.0f};         // widest line x the height of all lines
    ScreenRect bounds;            // where that block sits
    std::uint64_t generation = 0; // the GlyphCache generation the page coordinates are from
};

// Places a text's glyphs: markup parsed, lines broken at the rect's width (after spaces, and
// between CJK characters, not before closing punctuation), aligned in the rect, pens and
// baselines on whole pixels so glyphs map texel to pixel and stay sharp. Line height is the
// first font's, whichever font draws a glyph. Text may overflow the rect; clipping is the
// caller's choice.
class TextLayout {
public:
    TextLayout(FontLibrary& fonts, GlyphCache& glyphs);

    // Lays `utf8` out in `rect`, reusing `out`'s storage. False (and an empty result) when no
    // font is available.
    bool Layout(std::string_view utf8, const TextStyle& style, const ScreenRect& rect, TextLayoutResult& out);
    // The block's size, wrapped at `wrapWidth` when it is positive; nothing is rasterised.
    glm::vec2 Measure(std::string_view utf8, const TextStyle& style, float wrapWidth = 0.0f);
    // Whether a kept result's page coordinates still hold (no page was emptied since).
    bool IsCurrent(const TextLayoutResult& result) const;

    // Line-breaking classes, exposed for tests.
    static bool IsBreakableSpace(char32_t c);
    static bool IsCjk(char32_t c);

private:
    struct CharInfo {
        char32_t codePoint;
        std::int8_t face;
        std::int16_t kerning;  // with the character before, when the same face draws both
        int advance;
        std::uint32_t run;
    };
    FontSet* Prepare(std::string_view utf8, const TextStyle& style);
    void BreakLines(float maxWidth, std::vector<TextLine>& lines);
    static bool CanBreakBetween(char32_t before, char32_t after);

    FontLibrary& m_fonts;
    GlyphCache& m_glyphs;
    RichText m_rich;
    std::vector<CharInfo> m_chars;
    std::vector<TextLine> m_measureLines;
    std::vector<LaidGlyph> m_fillScratch;
};

}  // namespace engine
