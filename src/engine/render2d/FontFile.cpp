#include "engine/render2d/FontFile.h"

#include <SDL2/SDL_ttf.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Whatever size the file opens at is changed before the first use.
constexpr int OPENING_SIZE = 16;

// Light hinting keeps stems sharp at interface sizes without the shape changes of full
// hinting, which suits both the Latin and the CJK face.
constexpr int HINTING = TTF_HINTING_LIGHT;

}  // namespace

std::unique_ptr<FontFile> FontFile::Open(const std::string& path) {
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), OPENING_SIZE, 0);
    if (!font) {
        Log::Warning("Font " + path + ": cannot open: " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, HINTING);
    return std::unique_ptr<FontFile>(new FontFile(font, path, OPENING_SIZE));
}

FontFile::FontFile(TTF_Font* font, std::string path, int pixelSize)
    : m_font(font), m_path(std::move(path)), m_pixelSize(pixelSize) {}

FontFile::~FontFile() {
    // After TTF_Quit the font's memory is already gone with the library.
    if (TTF_WasInit() > 0) TTF_CloseFont(m_font);
}

TTF_Font* FontFile::At(int pixelSize, int outline) {
    if (pixelSize != m_pixelSize) {
        if (TTF_SetFontSize(m_font, pixelSize) != 0) {
            if (m_refusedSize != pixelSize)
                Log::Warning("Font " + m_path + ": cannot set " + std::to_string(pixelSize) + " px: " + TTF_GetError());
            m_refusedSize = pixelSize;
            // SDL_ttf may have given up half way; the size it is at is no longer known.
            m_pixelSize = 0;
            return nullptr;
        }
        m_pixelSize = pixelSize;
    }
    if (outline != m_outline) {
        TTF_SetFontOutline(m_font, outline);
        m_outline = outline;
    }
    return m_font;
}

void FontFile::DropRenderedGlyphs() {
    // SDL_ttf has no call of its own for it; setting the hinting again empties the cache.
    TTF_SetFontHinting(m_font, HINTING);
}

}  // namespace engine
