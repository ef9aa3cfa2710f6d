#pragma once

#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One font file opened once for every size and outline the interface draws it at. SDL_ttf
// keeps a FreeType face, a shaping font and a glyph cache per opened font, so opening the file
// again for each size cost well over a hundred kilobytes a size; one font switched to the size
// (and outline) of whoever calls costs a few. The switch empties SDL_ttf's glyph cache, which
// holds nothing we need: the faces keep their metrics and the glyph atlas keeps the bitmaps.
// Main thread only, like the faces; needs SDL_ttf initialised for its whole life.
class FontFile {
public:
    // Null, logged, when the file cannot be opened as a font. Index 0 of a collection (.ttc).
    static std::unique_ptr<FontFile> Open(const std::string& path);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const std::string& Path() const { return m_path; }
    // The font set to that size and outline in pixels, for the SDL_ttf calls that follow; null
    // when SDL_ttf refuses the size (logged once a size).
    TTF_Font* At(int pixelSize, int outline);
    // For questions that do not depend on the size (which characters the file has).
    TTF_Font* AnySize() const { return m_font; }
    // Drops SDL_ttf's cached copy of the glyphs rendered since the last call.
    void DropRenderedGlyphs();

private:
    FontFile(TTF_Font* font, std::string path, int pixelSize);

    TTF_Font* m_font;
    std::string m_path;
    int m_pixelSize;
    int m_outline = 0;
    int m_refusedSize = 0;
};

}  // namespace engine
