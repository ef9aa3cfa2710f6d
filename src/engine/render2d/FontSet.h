#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render2d/FontFace.h"

namespace engine {

class FontFile;

// Hands out the opened font of a file, shared by every set that uses it; null when it does not open.
using FontFileOpener = std::function<std::shared_ptr<FontFile>(const std::string& path)>;

// A fallback chain opened at one size and outline: the faces in order, the first of which
// that has a character draws it (a Latin interface face, then one that covers CJK). The choice
// is kept per character, since asking a face for a glyph costs a lookup in the font file.
class FontSet {
public:
    // The faces of `files` at one size, in fallback order. Only the first face that opens is
    // opened now; the others open the first time a character needs them, since a CJK face
    // costs megabytes per size and most text never reaches it.
    FontSet(std::vector<std::string> files, int pixelSize, int outline, FontFileOpener open);

    bool Empty() const { return m_faces.empty(); }
    int FaceCount() const { return static_cast<int>(m_faces.size()); }
    // Opens the face on first use; a face that cannot be opened gives the first face.
    FontFace& Face(int index);
    // The first face's line: interface text keeps one line height whichever face draws a glyph.
    FontFace& Primary() { return *m_faces.front(); }
    // The index of the face that draws `codePoint`; 0 when none has it, so the first face's
    // missing-glyph box shows. Call only when not Empty().
    int Pick(char32_t codePoint);

private:
    static constexpr int FAST = 256;
    FontFace* Open(int index);

    FontFileOpener m_open;
    std::vector<std::string> m_files;  // parallel to m_faces
    int m_pixelSize;
    int m_outline;
    std::vector<std::unique_ptr<FontFace>> m_faces;
    std::vector<bool> m_tried;
    std::array<std::int8_t, FAST> m_fastPick;
    std::unordered_map<char32_t, std::int8_t> m_pick;
};

}  // namespace engine
