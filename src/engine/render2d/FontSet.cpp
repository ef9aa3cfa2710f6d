#include "engine/render2d/FontSet.h"

#include <utility>

#include "engine/render2d/FontFile.h"

namespace engine {

FontSet::FontSet(std::vector<std::string> files, int pixelSize, int outline, FontFileOpener open)
    : m_open(std::move(open)), m_pixelSize(pixelSize), m_outline(outline) {
    m_fastPick.fill(-1);
    // Files before the first that opens are dropped: they could never draw anything.
    size_t first = 0;
    std::unique_ptr<FontFace> primary;
    for (; first < files.size() && !primary; ++first) primary = FontFace::Open(m_open(files[first]), pixelSize, outline);
    if (!primary) return;
    m_files.push_back(files[first - 1]);
    m_faces.push_back(std::move(primary));
    m_tried.push_back(true);
    for (size_t i = first; i < files.size(); ++i) {
        m_files.push_back(std::move(files[i]));
        m_faces.emplace_back();
        m_tried.push_back(false);
    }
}

FontFace* FontSet::Open(int index) {
    if (!m_tried[index]) {
        m_tried[index] = true;
        m_faces[index] = FontFace::Open(m_open(m_files[index]), m_pixelSize, m_outline);
    }
    return m_faces[index].get();
}

FontFace& FontSet::Face(int index) {
    FontFace* face = index >= 0 && index < FaceCount() ? Open(index) : nullptr;
    return face ? *face : Primary();
}

int FontSet::Pick(char32_t codePoint) {
    if (codePoint < FAST && m_fastPick[codePoint] >= 0) return m_fastPick[codePoint];
    if (codePoint >= FAST) {
        auto it = m_pick.find(codePoint);
        if (it != m_pick.end()) return it->second;
    }
    std::int8_t chosen = 0;
    for (int i = 0; i < FaceCount(); ++i) {
        if (FontFace* face = Open(i); face && face->Provides(codePoint)) {
            chosen = static_cast<std::int8_t>(i);
            break;
        }
    }
    if (codePoint < FAST)
        m_fastPick[codePoint] = chosen;
    else
        m_pick.emplace(codePoint, chosen);
    return chosen;
}

}  // namespace engine
