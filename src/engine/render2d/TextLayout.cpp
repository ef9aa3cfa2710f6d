/*
 * Turns styled text into positioned glyph quads, or just into a size. Layout and Measure both
 * start with Prepare, which strips the markup and stores a face, advance and kerning per
 * character, and then call BreakLines, which splits those characters into lines. Layout goes on to
 * align each line and look its glyphs up in the cache. The parsed text, character table and
 * scratch lists are members overwritten by the next call, so calls on one object must not overlap.
 */
#include "engine/render2d/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render2d/FontLibrary.h"
#include "engine/render2d/FontSet.h"
#include "engine/render2d/GlyphCache.h"

namespace engine {

namespace {

// A tab is a fixed four spaces of the first font wide; it does not align to tab stops.
constexpr int TAB_SPACES = 4;

// Punctuation that must stay on the line of the character before it...
constexpr std::u32string_view NO_BREAK_BEFORE = U",.!?;:)]}%\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1B\uFF1A\uFF09"
                                                U"\u300D\u300F\u3011\u3009\u300B\u201D\u2019\u2026\u30FC\uFF5E";
// ...and that must stay with the character after it.
constexpr std::u32string_view NO_BREAK_AFTER = U"([{\uFF08\u300C\u300E\u3010\u3008\u300A\u201C\u2018";

// Control characters and DEL get no glyph; apart from the tab they also keep an advance of 0.
bool Drawable(char32_t c) { return c >= 0x20 && c != 0x7F; }

}  // namespace

TextLayout::TextLayout(FontLibrary& fonts, GlyphCache& glyphs) : m_fonts(fonts), m_glyphs(glyphs) {}

// The no-break space U+00A0 is not listed, so it allows no line break and counts towards a line's
// width.
bool TextLayout::IsBreakableSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool TextLayout::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// The prohibitions come first because they must win over the permissions: between a CJK character
// and U+3002 the last line alone would allow a break.
bool TextLayout::CanBreakBetween(char32_t before, char32_t after) {
    if (IsBreakableSpace(after)) return false;  // spaces hang at the end of the line they follow
    if (NO_BREAK_BEFORE.find(after) != std::u32string_view::npos) return false;
    if (NO_BREAK_AFTER.find(before) != std::u32string_view::npos) return false;
    return IsBreakableSpace(before) || IsCjk(before) || IsCjk(after);
}

// Fills m_chars with one entry per character of m_rich.Text(), at the same index, so line ranges
// found in one are valid in the other. Returns null with m_chars empty when there is no font.
FontSet* TextLayout::Prepare(std::string_view utf8, const TextStyle& style) {
    m_chars.clear();
    m_rich.Assign(utf8, style.colour, style.richText);
    FontSet* fonts = m_fonts.Get(style.font, style.pixelSize);
    if (!fonts) return nullptr;
    const std::u32string& text = m_rich.Text();
    const std::vector<ColourRun>& runs = m_rich.Runs();
    m_chars.reserve(text.size());
    // Runs cover the text in order, so this index only moves forward and no search per character
    // is needed.
    std::uint32_t run = 0;
    const char32_t space = U' ';
    for (std::size_t i = 0; i < text.size(); ++i) {
        while (run + 1 < runs.size() && i >= runs[run].end) ++run;
        CharInfo info{text[i], 0, 0, 0, run};
        if (info.codePoint == U'\t') {
            info.advance = TAB_SPACES * fonts->Primary().Metrics(space).advance;
        } else if (Drawable(info.codePoint)) {
            info.face = static_cast<std::int8_t>(fonts->Pick(info.codePoint));
            FontFace& face = fonts->Face(info.face);
            info.advance = face.Metrics(info.codePoint).advance;
            // Kerning is stored with the later character of a pair, and only when one face draws
            // both, since a face's kerning says nothing about another font's glyphs.
            if (!m_chars.empty() && m_chars.back().face == info.face && Drawable(m_chars.back().codePoint))
                info.kerning = static_cast<std::int16_t>(face.Kerning(m_chars.back().codePoint, info.codePoint));
        }
        m_chars.push_back(info);
    }
    return fonts;
}

// Produces at least one line, even for empty text, which the callers' size() - 1 relies on. A
// trailing newline adds an empty last line. A maxWidth of 0 or less breaks at newlines only.
void TextLayout::BreakLines(float maxWidth, std::vector<TextLine>& lines) {
    lines.clear();
    const std::size_t n = m_chars.size();
    const bool wrap = maxWidth > 0.0f;
    std::size_t start = 0;
    for (;;) {
        float x = 0.0f;
        // Equal to start means no break opportunity has been found on this line yet.
        std::size_t lastBreak = start;
        std::size_t i = start;
        std::size_t end = n;
        std::size_t next = n + 1;  // past the end: no further line
        for (; i < n; ++i) {
            const char32_t c = m_chars[i].codePoint;
            if (c == U'\n') {
                end = i;
                next = i + 1;
                break;
            }
            if (i > start && CanBreakBetween(m_chars[i - 1].codePoint, c)) lastBreak = i;
            const float advance = float(m_chars[i].advance + (i > start ? m_chars[i].kerning : 0));
            // A line keeps at least one character, so a word wider than the rect still moves on.
            if (wrap && i > start && !IsBreakableSpace(c) && x + advance > maxWidth) {
                // With advances of 10 and maxWidth 50, "aaa bbb" overflows at the second b (50 +
                // 10 > 50) and goes back to the break at 4, giving [0,4) and [4,7). Without a
                // break opportunity the line is cut right before the character that does not fit.
                end = next = lastBreak > start ? lastBreak : i;
                break;
            }
            x += advance;
        }
        if (i >= n) end = n;
        // Measured again because the line may end before the point the scan reached. Width follows
        // the pen only at non-space characters, so "aaa " above is 30 wide, not 40. The first
        // character's kerning is left out, as its partner is on another line.
        float width = 0.0f, pen = 0.0f;
        for (std::size_t k = start; k < end; ++k) {
            pen += float(m_chars[k].advance + (k > start ? m_chars[k].kerning : 0));
            if (!IsBreakableSpace(m_chars[k].codePoint)) width = pen;
        }
        lines.push_back({start, end, width, 0.0f, 0.0f});
        // Tested against n + 1 rather than n: next == n after a final newline still has to produce
        // the empty last line.
        if (next > n) break;
        start = next;
    }
}

glm::vec2 TextLayout::Measure(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    FontSet* fonts = Prepare(utf8, style);
    if (!fonts) return glm::vec2(0.0f);
    BreakLines(wrapWidth, m_measureLines);
    float width = 0.0f;
    for (const TextLine& line : m_measureLines) width = std::max(width, line.width);
    FontFace& primary = fonts->Primary();
    const float lineHeight = float(primary.LineSkip()) * style.lineSpacing;
    // The first line takes ascent minus descent and each further line adds one line height: ascent
    // 18, descent -6, line height 26 and three lines give 24 + 52 = 76. Layout uses the same
    // formula, so the two must change together.
    return {width, float(primary.Ascent() - primary.Descent()) + lineHeight * float(m_measureLines.size() - 1)};
}

bool TextLayout::IsCurrent(const TextLayoutResult& result) const { return result.generation == m_glyphs.Generation(); }

bool TextLayout::Layout(std::string_view utf8, const TextStyle& style, const ScreenRect& rect, TextLayoutResult& out) {
    out.glyphs.clear();
    out.lines.clear();
    out.text.clear();
    out.size = glm::vec2(0.0f);
    out.bounds = {rect.x, rect.y, 0.0f, 0.0f};
    FontSet* fonts = Prepare(utf8, style);
    if (!fonts) return false;
    // If the outlined font cannot be had, the text is still laid out, without outlines.
    FontSet* outlined = style.outline > 0 ? m_fonts.Get(style.font, style.pixelSize, style.outline) : nullptr;
    out.text = m_rich.Text();
    BreakLines(style.wrap ? rect.width : 0.0f, out.lines);

    FontFace& primary = fonts->Primary();
    const float lineHeight = float(primary.LineSkip()) * style.lineSpacing;
    const float ascent = float(primary.Ascent());
    float width = 0.0f;
    for (const TextLine& line : out.lines) width = std::max(width, line.width);
    const float height = ascent - float(primary.Descent()) + lineHeight * float(out.lines.size() - 1);
    out.size = {width, height};

    // The block is placed by its top edge because lines are stacked downwards from there while y
    // grows upwards.
    float blockTop = rect.Top();
    if (style.alignY == TextAlignY::Middle) blockTop = rect.Centre().y + height * 0.5f;
    if (style.alignY == TextAlignY::Bottom) blockTop = rect.Bottom() + height;
    float blockLeft = rect.Right();

    const float pageSize = float(m_glyphs.PageSize());
    const std::vector<ColourRun>& runs = m_rich.Runs();
    // Takes the text's alpha so that outlines fade with it; the colour tags have no influence on
    // outlines.
    const glm::vec4 outlineColour(glm::vec3(style.outlineColour), style.outlineColour.a * style.colour.a);
    m_fillScratch.clear();
    auto place = [&](FontFace& face, char32_t c, int penX, int baseline, int lineIndex, glm::vec4 colour,
                     bool outline, std::vector<LaidGlyph>& into) {
        const CachedGlyph* glyph = m_glyphs.Get(face, c);
        // No quad is added here, so callers compare the list's size before touching its last
        // element. The pen still advances.
        if (!glyph || glyph->page < 0) return;
        LaidGlyph laid;
        // The glyph's top is counted upwards from the baseline and rects start at the bottom:
        // baseline 100, top 18 and height 20 give y = 98.
        laid.rect = {float(penX + glyph->left), float(baseline + glyph->top - glyph->size.y), float(glyph->size.x),
                     float(glyph->size.y)};
        laid.uv = {float(glyph->atlas.x) / pageSize, float(glyph->atlas.y) / pageSize,
                   float(glyph->atlas.x + glyph->size.x) / pageSize, float(glyph->atlas.y + glyph->size.y) / pageSize};
        laid.page = glyph->page;
        laid.colour = colour;
        laid.codePoint = c;
        laid.line = lineIndex;
        laid.outline = outline;
        into.push_back(laid);
    };

    for (std::size_t li = 0; li < out.lines.size(); ++li) {
        TextLine& line = out.lines[li];
        float x = rect.x;
        if (style.alignX == TextAlignX::Centre) x = rect.x + (rect.width - line.width) * 0.5f;
        if (style.alignX == TextAlignX::Right) x = rect.Right() - line.width;
        const int penStart = int(std::lround(x));
        // Rounded from the exact position for each line, so errors do not add up: from 100 with
        // line height 26.4 the baselines are 100, 74 and 47.
        const int baseline = int(std::lround(blockTop - ascent - lineHeight * float(li)));
        line.x = float(penStart);
        line.baseline = float(baseline);
        blockLeft = std::min(blockLeft, line.x);
        // Advances and kerning are integers, so a pen that starts on a whole pixel stays on one.
        int pen = penStart;
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const CharInfo& info = m_chars[k];
            if (k > line.begin) pen += info.kerning;
            if (Drawable(info.codePoint) && !IsBreakableSpace(info.codePoint)) {
                const glm::vec4 colour = runs[info.run].colour;
                const std::size_t before = m_fillScratch.size();
                place(fonts->Face(info.face), info.codePoint, pen, baseline, int(li), colour, false, m_fillScratch);
                if (m_fillScratch.size() > before) m_fillScratch.back().face = info.face;
                // The outline reuses the face index chosen for the fill, which the outlined set
                // may not have. It also shares the fill's pen, so outlines never change spacing.
                if (outlined && info.face < outlined->FaceCount()) {
                    const std::size_t outlineBefore = out.glyphs.size();
                    place(outlined->Face(info.face), info.codePoint, pen, baseline, int(li), outlineColour, true,
                          out.glyphs);
                    if (out.glyphs.size() > outlineBefore) out.glyphs.back().face = info.face;
                }
            }
            // Spaces and characters without a quad move the pen too, keeping positions in step
            // with the widths from BreakLines.
            pen += info.advance;
        }
    }
    out.glyphs.insert(out.glyphs.end(), m_fillScratch.begin(), m_fillScratch.end());
    out.bounds = {out.lines.empty() ? rect.x : blockLeft, blockTop - height, width, height};
    out.generation = m_glyphs.Generation();
    return true;
}

}  // namespace engine
