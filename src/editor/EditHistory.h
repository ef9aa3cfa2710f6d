#pragma once

#include <array>
#include <optional>
#include <vector>

namespace editor {

// Undo and redo of grid clicks. A click toggles its cell, so undoing it is clicking the same
// cell again: the history only needs the cells, in order.
class EditHistory {
public:
    using Cell = std::array<int, 3>;

    // A new click: it can be undone, and what was undone before can no longer be redone.
    void Record(const Cell& cell);
    // The cell to click to undo the last click (moved to the redo list), or none.
    std::optional<Cell> Undo();
    // The cell to click to redo the last undone click (moved back), or none.
    std::optional<Cell> Redo();
    void Clear();
    bool CanUndo() const { return !m_done.empty(); }
    bool CanRedo() const { return !m_undone.empty(); }

private:
    std::vector<Cell> m_done;
    std::vector<Cell> m_undone;
};

}  // namespace editor
