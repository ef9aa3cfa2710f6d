#include "engine/render2d/FontSet.h"

namespace engine {

FontSet::FontSet(std::vector<std::unique_ptr<FontFace>> faces) : m_faces(std::move(faces)) { m_fastPick.fill(-1); }

int FontSet::Pick(char32_t codePoint) {
    if (codePoint < FAST && m_fastPick[codePoint] >= 0) return m_fastPick[codePoint];
    if (codePoint >= FAST) {
        auto it = m_pick.find(codePoint);
        if (it != m_pick.end()) return it->second;
    }
    std::int8_t chosen = 0;
    for (int i = 0; i < FaceCount(); ++i) {
        if (m_faces[i]->Provides(codePoint)) {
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
