#pragma once

#include <string>

namespace pushtile {

// One tile type of the tile-type table.
struct CardResStruct {
    CardResStruct() = default;
    // canMove and canAllay are 1 for yes, anything else for no, as the table is written.
    CardResStruct(int point, int canMove, int canAllay, std::string resName)
        : mCanMove(canMove == 1), mCanAllay(canAllay == 1), mImageName(std::move(resName)), mValue(point) {}

    bool mCanMove = false;
    bool mCanAllay = false;
    std::string mImageName;
    int mValue = 0;
};

}  // namespace pushtile
