#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/res/Resources.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"
#include "framework/messaging/Singleton.h"
#include "pushtile/CardsSpriteMgr.h"
#include "pushtile/CommonConfig.h"

namespace {

// The shipped tile pictures read through the engine's store, as a board of tiles reads them.
class TilePicturesTest : public ::testing::Test {
protected:
    void SetUp() override { m_engine.GetService<engine::Resources>().SetRoot(CUBEPAIRS_ASSET_DIR); }
    void TearDown() override { Vudura::SingletonRegistry::ResetAllForTesting(); }

private:
    engine::Engine m_engine;
};

TEST_F(TilePicturesTest, EveryTileIdAndTheCardBackHaveAPictureOfOneSize) {
    pushtile::CardsSpriteMgr& sprites = pushtile::CardsSpriteMgr::Ins();
    const std::shared_ptr<engine::Sprite> back = sprites.CardGrayBg();
    ASSERT_NE(back, nullptr) << pushtile::CardsSpriteMgr::CARD_BACK_PATH;
    const int width = back->texture()->width(), height = back->texture()->height();
    // Tiles that do not pair must not look alike: a board of two identical pictures with
    // different values would be a trap no player could see.
    std::map<std::vector<std::uint8_t>, int> valueOfPixels;
    for (const auto& [id, res] : pushtile::CommonConfig::CardConfigDic()) {
        SCOPED_TRACE("tile " + std::to_string(id) + " " + res.mImageName);
        const std::shared_ptr<engine::Sprite> sprite = sprites.GetSprite(id);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite, sprites.GetSprite(id)) << "loaded once and kept";
        EXPECT_EQ(sprite->texture()->width(), width);
        EXPECT_EQ(sprite->texture()->height(), height);
        const auto [it, added] = valueOfPixels.emplace(sprite->texture()->pixels(), res.mValue);
        if (!added) EXPECT_EQ(it->second, res.mValue) << "draws the same picture as a tile of another value";
    }
}

TEST_F(TilePicturesTest, AnIdWithoutAPictureIsNull) {
    EXPECT_EQ(pushtile::CardsSpriteMgr::Ins().GetSprite(999), nullptr);
}

}  // namespace
