#include "editor/LevelChecker.h"

#include <map>
#include <set>

#include "editor/BlockVisibility.h"
#include "game/core/PictureMaterial.h"

namespace editor {

// Removing a pair only takes blocks away, so a block that can be tapped stays so. That makes the
// greedy order safe: say a level can be cleared and blocks a and b of one material can be tapped
// now. In a clearing order, either a and b go together (drop that step), or a goes with a' and b
// with b'; then drop a and b and pair a' with b' at the later of their two steps, when both can
// be tapped already. Every step of the new order sees fewer blocks than before, so each stays
// possible. Removing any pair that can be tapped therefore never loses a solution, and the level
// can be cleared exactly when taking such pairs while there are any empties the board.
LevelChecker::Verdict LevelChecker::Check(const game::LevelDataModel& level) {
    if (!level.shapePos || !level.shapePosColor || level.shapePos->size() != level.shapePosColor->size()) {
        Verdict verdict;
        verdict.blocksLeft = level.BlockCount();
        return verdict;
    }
    std::vector<int> materials;
    materials.reserve(level.shapePosColor->size());
    for (int code : *level.shapePosColor) materials.push_back(game::PictureMaterial::FromCode(code));
    return Check(*level.shapePos, materials);
}

LevelChecker::Verdict LevelChecker::Check(const std::vector<game::LevelDataModel::Cell>& cells,
                                          const std::vector<int>& pictures) {
    Verdict verdict;
    if (cells.size() != pictures.size()) {
        verdict.blocksLeft = static_cast<int>(cells.size());
        return verdict;
    }
    const int blocks = static_cast<int>(cells.size());
    BlockVisibility visibility(cells);
    std::vector<bool> pickable(cells.size(), false);
    int left = blocks;

    for (;;) {
        // Blocks seen once stay seen; only the others need a new look after each round.
        std::map<int, std::vector<int>> open;
        for (int b = 0; b < blocks; ++b) {
            if (!visibility.IsPresent(b)) continue;
            if (!pickable[static_cast<std::size_t>(b)]) pickable[static_cast<std::size_t>(b)] = visibility.IsPickable(b);
            if (pickable[static_cast<std::size_t>(b)]) {
                open[pictures[static_cast<std::size_t>(b)]].push_back(b);
            }
        }
        bool removed = false;
        for (const auto& [picture, rows] : open) {
            for (std::size_t i = 0; i + 1 < rows.size(); i += 2) {
                visibility.Remove(rows[i]);
                visibility.Remove(rows[i + 1]);
                verdict.removals.emplace_back(rows[i], rows[i + 1]);
                left -= 2;
                removed = true;
            }
        }
        if (!removed) break;
    }
    verdict.blocksLeft = left;
    verdict.solvable = left == 0;
    return verdict;
}

int LevelChecker::PictureCount(const game::LevelDataModel& level) {
    if (!level.shapePosColor) return 0;
    std::set<int> materials;
    for (int code : *level.shapePosColor) materials.insert(game::PictureMaterial::FromCode(code));
    return static_cast<int>(materials.size());
}

}  // namespace editor
