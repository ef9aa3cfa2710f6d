#include "editor/EditHistory.h"

namespace editor {

void EditHistory::Record(const Cell& cell) {
    m_done.push_back(cell);
    m_undone.clear();
}

std::optional<EditHistory::Cell> EditHistory::Undo() {
    if (m_done.empty()) return std::nullopt;
    const Cell cell = m_done.back();
    m_done.pop_back();
    m_undone.push_back(cell);
    return cell;
}

std::optional<EditHistory::Cell> EditHistory::Redo() {
    if (m_undone.empty()) return std::nullopt;
    const Cell cell = m_undone.back();
    m_undone.pop_back();
    m_done.push_back(cell);
    return cell;
}

void EditHistory::Clear() {
    m_done.clear();
    m_undone.clear();
}

}  // namespace editor
