#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "pushtile/CardResStruct.h"

namespace pushtile {

using CardGroup = std::array<int, 4>;

// The tile-type table and the tile sets, built on first use.
class CommonConfig {
public:
    static constexpr int BLANK_ID = 1;
    static constexpr int BARRIER_ID = 2;
    static constexpr int NULL_ID = 3;

    static const std::map<int, CardResStruct>& CardConfigDic();
    static const std::vector<int>& NormalMahList();
    static const std::vector<CardGroup>& FullMahPairList();
    static const std::vector<CardGroup>& FullMahPairList12();
    static const std::vector<int>& NormalFruitsList();
    // The last two groups are four of one fruit each: a group holding a mahjong tile among three
    // fruits could never be cleared.
    static const std::vector<CardGroup>& FullFruitsPairList();
    // The id whose picture has this name; -1 for a name the table does not have.
    static int IdOfImage(const std::string& name);
};

}  // namespace pushtile
