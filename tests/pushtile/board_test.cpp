#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "pushtile/CardHelp.h"
#include "pushtile/CommonConfig.h"
#include "pushtile/PushTileBoard.h"
#include "pushtile/PushTileCommandLine.h"
#include "pushtile_fixture.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

// The board through the real pointer path on the headless backend, on the shipped pictures.
class PushTileBoardTest : public PushTileTest {
protected:
    void SetUp() override {
        PushTileTest::SetUp();
        engine::Screen::Set(540, 960);
        m_engine.GetService<engine::Resources>().SetRoot(CUBEPAIRS_ASSET_DIR);
        board = pushtile::PushTileBoard::Build(3, 6, 6);
        m_engine.StepFrames(3, DT);
    }
    void TearDown() override {
        engine::Destroy(engine::GameObject::Find("PushTile"));
        m_engine.Step(DT);
        PushTileTest::TearDown();
    }

    void Tap(glm::vec2 at) {
        engine::InputInjector::Tap(at);
        m_engine.StepFrames(3, DT);
    }
    void TapCell(int x, int y) { Tap(board->CellOnScreen(x, y)); }
    // Press a cell, move the pointer in steps as a finger would, let go.
    void Drag(glm::vec2 from, glm::vec2 to) {
        engine::InputInjector::PointerDown(from);
        m_engine.Step(DT);
        for (int k = 1; k <= 6; ++k) {
            engine::InputInjector::PointerMove(from + (to - from) * (float(k) / 6.0f));
            m_engine.Step(DT);
        }
        engine::InputInjector::PointerUp(to);
        m_engine.StepFrames(3, DT);
    }
    glm::vec2 CentreOf(const char* path) {
        return engine::RectTransform::Of(engine::GameObject::Find(path))->GetScreenRect().Centre();
    }
    int IdAt(int x, int y) const {
        const pushtile::CardItemStructure* tile = board->Grid().At(x, y);
        return tile ? pushtile::CommonConfig::IdOfImage(tile->Name) : 0;
    }

    engine::Engine m_engine;
    pushtile::PushTileBoard* board = nullptr;
};

TEST_F(PushTileBoardTest, TappingAFacingPairTakesItThenADragPushesIntoTheGap) {
    ASSERT_EQ(board->Grid().TileCount(), 36);
    // A pair that faces each other now, as the rules find it.
    pushtile::CardList pair;
    for (int x = 0; x < 6 && pair.empty(); ++x)
        for (int y = 0; y < 6 && pair.empty(); ++y)
            pair = pushtile::CardHelp::CheckOneCardcanAllay(board->Grid().At(x, y), board->Grid());
    ASSERT_GE(pair.size(), 2u);
    const glm::ivec2 a{pair[0]->MatrixX, pair[0]->MatrixY}, b{pair[1]->MatrixX, pair[1]->MatrixY};

    // A tile that does not face the first one only moves the selection.
    TapCell(a.x, a.y);
    EXPECT_EQ(board->Selected(), board->Grid().At(a.x, a.y));
    TapCell(b.x, b.y);
    EXPECT_EQ(board->Grid().TileCount(), 34);
    EXPECT_EQ(board->Grid().At(a.x, a.y), nullptr);
    EXPECT_EQ(board->Grid().At(b.x, b.y), nullptr);

    // Push the tile beside the gap into it: it ends in the cell the finger let go nearest.
    glm::ivec2 from{-1}, to{-1};
    for (const glm::ivec2 gap : {a, b})
        for (const glm::ivec2 step : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)})
            if (from.x < 0 && board->Grid().At(gap.x + step.x, gap.y + step.y) &&
                board->Grid().At(gap.x + step.x, gap.y + step.y)->cantMove) {
                from = gap + step;
                to = gap;
            }
    ASSERT_GE(from.x, 0);
    const int moving = IdAt(from.x, from.y);
    Drag(board->CellOnScreen(from.x, from.y), board->CellOnScreen(to.x, to.y));
    EXPECT_EQ(IdAt(to.x, to.y), moving);
    EXPECT_EQ(board->Grid().At(from.x, from.y), nullptr);
    EXPECT_EQ(board->Grid().TileCount(), 34);
}

TEST_F(PushTileBoardTest, ADragAlongAFullLineMovesNothing) {
    // The board is dealt full: no tile has room, so dragging one far changes nothing.
    const int before = IdAt(2, 2);
    Drag(board->CellOnScreen(2, 2), board->CellOnScreen(5, 2));
    EXPECT_EQ(IdAt(2, 2), before);
    EXPECT_EQ(board->Grid().TileCount(), 36);
}

TEST_F(PushTileBoardTest, TheHintButtonLightsAPairTheRulesAllow) {
    Tap(CentreOf("PushTile/HintButton"));
    ASSERT_NE(board->HintTile(), nullptr);
    ASSERT_NE(board->HintPartner(), nullptr);
    EXPECT_EQ(board->HintTile()->value, board->HintPartner()->value);
    // A new layout is a different deal, the hint gone with the old tiles.
    const std::string before = pushtile::PushTileCommandLine::LayoutText(board->Grid());
    Tap(CentreOf("PushTile/NewButton"));
    EXPECT_EQ(board->HintTile(), nullptr);
    EXPECT_EQ(board->Grid().TileCount(), 36);
    EXPECT_NE(pushtile::PushTileCommandLine::LayoutText(board->Grid()), before);
}

}  // namespace
