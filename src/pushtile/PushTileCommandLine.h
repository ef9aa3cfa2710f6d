#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pushtile/CardGrid.h"
#include "pushtile/UnbindStep.h"

namespace pushtile {

// The options of cubepairs-pushtile, which deals a layout and prints it as text.
struct PushTileCommandLine {
    // Without --pairs a board opens with one pair side by side for every twelve cells (twelve on
    // 12 x 12): enough for the greedy solver to find a way in, few enough to leave it a puzzle.
    static int DefaultPairs(int width, int height) { return std::max(1, width * height / 12); }

    std::uint32_t seed = 1;
    int width = 12;
    int height = 12;
    int pairs = -1;  // the default for the size
    int barriers = 0;
    int blanks = 0;
    bool fruit = false;
    bool solve = false;
    // A whole description instead of the size and counts (width, height, then the ids).
    std::vector<int> cards;
    bool showHelp = false;
    bool showVersion = false;

    // False with a message for the user on a wrong call.
    static bool Parse(const std::vector<std::string>& args, PushTileCommandLine& out, std::string& error);
    static std::string HelpText();
    static std::string VersionText();
    // The level description the options stand for.
    std::vector<int> Description() const;

    // One grid row a line, the tile ids separated by spaces, 0 for an empty cell.
    static std::string LayoutText(const CardGrid& grid);
    static std::string StepText(const UnbindStep& step);
};

}  // namespace pushtile
