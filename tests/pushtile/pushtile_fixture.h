#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/messaging/Singleton.h"
#include "game/progress/GameModel.h"
#include "pushtile/CardHelp.h"

// The tile set setting lives in a store of the test's own, in memory; the mahjong set unless a
// test picks the fruits.
class PushTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::UseInMemory();
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        Vudura::SingletonRegistry::ResetAllForTesting();
    }
    static void UseFruits() { game::GameModel::Ins().SetCardSkin(false); }
};

// A grid from its rows as drawn, top row first; 0 is an empty cell.
inline pushtile::CardGrid GridOfRows(const std::vector<std::vector<int>>& rows) {
    pushtile::IdGrid ids(rows.at(0).size(), std::vector<int>(rows.size(), 0));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x) ids[x][y] = rows[y][x];
    return pushtile::CardHelp::GridFromIds(ids);
}
