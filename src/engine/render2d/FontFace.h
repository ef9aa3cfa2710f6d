#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FontFile;

// Where a glyph sits relative to the pen on the baseline, in whole pixels (y up), and how far it
// moves the pen.
struct GlyphMetrics {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
};

// A glyph's coverage cropped to its ink: `width` x `height` bytes, rows from the top. `left` is
// the ink's left edge right of the pen, `top` its top edge above the baseline. No ink (a space)
// gives an empty bitmap.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

// One TrueType font file at one pixel size (and outline width). Faces of one file share its
// opened font (FontFile), each switching it to its own size for the calls it makes.
// Sizes are em sizes in pixels (SDL_ttf's points at its 72 dpi), so a 24 px label is 24 here.
// Needs SDL_ttf initialised for its whole life (FontLibrary sees to that).
class FontFace {
public:
    // Null, logged, when the file has no font of that size.
    static std::unique_ptr<FontFace> Open(std::shared_ptr<FontFile> file, int pixelSize, int outline = 0);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Unique per opened face in the process, never reused: glyph caches key on it.
    std::uint32_t Id() const { return m_id; }
    const std::string& File() const;
    const FontFile& SharedFile() const { return *m_file; }
    int PixelSize() const { return m_pixelSize; }
    int Outline() const { return m_outline; }
    // Above the baseline (positive), below it (negative), and the distance between baselines.
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    int LineSkip() const { return m_lineSkip; }

    bool Provides(char32_t codePoint) const;
    // Read once per character and kept: layout asks for the same few characters every frame.
    const GlyphMetrics& Metrics(char32_t codePoint);
    // The pair adjustment the font asks for between `previous` and `codePoint` (0 when none).
    int Kerning(char32_t previous, char32_t codePoint);
    // Renders one glyph's coverage. An outlined face's bitmap is the ring around the plain
    // glyph, placed so that it surrounds the plain face's bitmap of the same character.
    bool Rasterise(char32_t codePoint, GlyphBitmap& out);

private:
    FontFace(std::shared_ptr<FontFile> file, int pixelSize, int outline);

    static constexpr int FAST = 128;  // characters with flat tables instead of hash lookups
    static constexpr std::int8_t KERNING_UNKNOWN = -128;

    std::shared_ptr<FontFile> m_file;
    std::uint32_t m_id;
    int m_pixelSize;
    int m_outline;
    int m_ascent;
    int m_descent;
    int m_lineSkip;
    bool m_hasKerning;
    std::array<GlyphMetrics, FAST> m_fastMetrics{};
    std::array<bool, FAST> m_fastKnown{};
    std::unordered_map<char32_t, GlyphMetrics> m_metrics;
    std::vector<std::int8_t> m_fastKerning;  // FAST x FAST pairs, filled as they are met
};

}  // namespace engine
