#include "editor/EditorGrid.h"

namespace editor {

EditorGrid::EditorGrid() { m_frame.set(); }

bool EditorGrid::Inside(const Cell& c) {
    return c[0] >= 0 && c[0] < ROWS && c[1] >= 0 && c[1] < COLS && c[2] >= 0 && c[2] < LAYERS;
}

std::vector<EditorGrid::Cell> EditorGrid::Neighbours(const Cell& c) {
    std::vector<Cell> out;
    out.reserve(26);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                if (dx == 0 && dy == 0 && dz == 0) continue;
                const Cell n{c[0] + dx, c[1] + dy, c[2] + dz};
                if (Inside(n)) out.push_back(n);
            }
    return out;
}

bool EditorGrid::HasFrame(const Cell& c) const { return Inside(c) && m_frame.test(Index(c)); }

bool EditorGrid::HoldsBlock(const Cell& c) const { return Inside(c) && m_block.test(Index(c)); }

EditorGrid::Click EditorGrid::Toggle(const Cell& c) {
    m_changed.clear();
    if (!HasFrame(c)) return Click::Ignored;
    if (HoldsBlock(c)) {
        Remove(c);
        return Click::Removed;
    }
    Place(c);
    return Click::Placed;
}

void EditorGrid::PlaceLoaded(const Cell& c) {
    m_changed.clear();
    if (!Inside(c) || HoldsBlock(c)) return;
    m_frame.set(Index(c));
    Place(c);
}

bool EditorGrid::BlockNear(const Cell& n, const Cell& except) const {
    for (const Cell& m : Neighbours(n))
        if (m != except && HoldsBlock(m)) return true;
    return HoldsBlock(n) && n != except;
}

void EditorGrid::Place(const Cell& c) {
    m_block.set(Index(c));
    ++m_blocks;
    for (const Cell& n : Neighbours(c)) {
        if (!m_frame.test(Index(n))) continue;
        m_frame.reset(Index(n));
        m_changed.push_back(n);
    }
}

void EditorGrid::Remove(const Cell& c) {
    m_block.reset(Index(c));
    --m_blocks;
    for (const Cell& n : Neighbours(c)) {
        if (m_frame.test(Index(n)) || BlockNear(n, c)) continue;
        m_frame.set(Index(n));
        m_changed.push_back(n);
    }
}

}  // namespace editor
