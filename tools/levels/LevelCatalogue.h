#pragma once

#include <string>
#include <vector>

#include "levels/ShapeRecipes.h"

namespace tools {

// The shapes of the shipped levels, each with a name for the build log. The builder orders them
// by block count, so the list itself can stay grouped by kind.
class LevelCatalogue {
public:
    struct Entry {
        std::string name;
        ShapeRecipes::Shape shape;  // on the editor's grid, an even number of blocks
    };

    static std::vector<Entry> Shapes();
};

}  // namespace tools
