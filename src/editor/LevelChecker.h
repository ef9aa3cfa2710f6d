#pragma once

#include <utility>
#include <vector>

#include "game/core/LevelDataModel.h"

namespace editor {

// Whether a level can be cleared without props: some order of pair removals in which both
// blocks of every pair can be tapped when the pair goes. Blocks match when their picture codes
// land on the same material, as on the board.
class LevelChecker {
public:
    struct Verdict {
        bool solvable = false;
        // Rows of the pairs removed, in order; the whole level when solvable.
        std::vector<std::pair<int, int>> removals;
        // Blocks left when no pair could be tapped any more (0 when solvable).
        int blocksLeft = 0;
    };

    // The level must have passed the shape-file checks (one code per row, no overlaps).
    static Verdict Check(const game::LevelDataModel& level);
    // The same for blocks on `cells` where blocks match when their `pictures` entries are equal.
    static Verdict Check(const std::vector<game::LevelDataModel::Cell>& cells, const std::vector<int>& pictures);

    // Distinct materials the level shows.
    static int PictureCount(const game::LevelDataModel& level);
};

}  // namespace editor
