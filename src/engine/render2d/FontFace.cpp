#include "engine/render2d/FontFace.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <atomic>

#include "engine/render2d/FontFile.h"

namespace engine {

namespace {

std::atomic<std::uint32_t> g_nextFaceId{1};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(std::shared_ptr<FontFile> file, int pixelSize, int outline) {
    if (!file || !file->At(pixelSize, outline)) return nullptr;
    return std::unique_ptr<FontFace>(new FontFace(std::move(file), pixelSize, outline));
}

FontFace::FontFace(std::shared_ptr<FontFile> file, int pixelSize, int outline)
    : m_file(std::move(file)), m_id(g_nextFaceId++), m_pixelSize(pixelSize), m_outline(outline) {
    // Open has just set the font to this size.
    TTF_Font* font = m_file->AnySize();
    m_ascent = TTF_FontAscent(font);
    m_descent = TTF_FontDescent(font);
    m_lineSkip = TTF_FontLineSkip(font);
    m_hasKerning = TTF_GetFontKerning(font) != 0;
}

FontFace::~FontFace() = default;

const std::string& FontFace::File() const { return m_file->Path(); }

bool FontFace::Provides(char32_t codePoint) const { return TTF_GlyphIsProvided32(m_file->AnySize(), codePoint) != 0; }

const GlyphMetrics& FontFace::Metrics(char32_t codePoint) {
    if (codePoint < FAST && m_fastKnown[codePoint]) return m_fastMetrics[codePoint];
    if (codePoint >= FAST) {
        auto it = m_metrics.find(codePoint);
        if (it != m_metrics.end()) return it->second;
    }
    GlyphMetrics m;
    TTF_Font* font = m_file->At(m_pixelSize, m_outline);
    if (!font || TTF_GlyphMetrics32(font, codePoint, &m.minX, &m.maxX, &m.minY, &m.maxY, &m.advance) != 0) m = {};
    if (codePoint < FAST) {
        m_fastKnown[codePoint] = true;
        return m_fastMetrics[codePoint] = m;
    }
    return m_metrics.emplace(codePoint, m).first->second;
}

int FontFace::Kerning(char32_t previous, char32_t codePoint) {
    if (!m_hasKerning || previous == 0) return 0;
    const auto ask = [&] {
        TTF_Font* font = m_file->At(m_pixelSize, m_outline);
        return font ? TTF_GetFontKerningSizeGlyphs32(font, previous, codePoint) : 0;
    };
    if (previous < FAST && codePoint < FAST) {
        if (m_fastKerning.empty()) m_fastKerning.assign(FAST * FAST, KERNING_UNKNOWN);
        std::int8_t& slot = m_fastKerning[previous * FAST + codePoint];
        if (slot == KERNING_UNKNOWN) slot = static_cast<std::int8_t>(std::clamp(ask(), -127, 127));
        return slot;
    }
    return ask();
}

bool FontFace::Rasterise(char32_t codePoint, GlyphBitmap& out) {
    out = {};
    const GlyphMetrics& m = Metrics(codePoint);
    TTF_Font* font = m_file->At(m_pixelSize, m_outline);
    if (!font) return false;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
    // The atlas keeps the bitmap; SDL_ttf's own copy would only add to every face's memory.
    m_file->DropRenderedGlyphs();
    if (!rendered) return false;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return false;
    SDL_LockSurface(surface);
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    const auto alpha = [&](int x, int y) { return pixels[y * surface->pitch + x * 4 + 3]; };
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (!alpha(x, y)) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 >= x0) {
        out.width = x1 - x0 + 1;
        out.height = y1 - y0 + 1;
        out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) out.coverage[y * out.width + x] = alpha(x0 + x, y0 + y);
        // SDL_ttf draws a lone glyph with the pen where its left bearing (when negative) fits
        // and the baseline at the face's ascent from the top row. An outlined face reports its
        // bitmap one outline width right of and above where it surrounds the plain glyph.
        const int penColumn = std::max(0, -m.minX);
        out.left = x0 - penColumn - m_outline;
        out.top = m_ascent - y0 - m_outline;
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace engine
