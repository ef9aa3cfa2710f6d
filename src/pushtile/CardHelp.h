#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "pushtile/CardGrid.h"
#include "pushtile/CardResStruct.h"
#include "pushtile/DragDirection.h"
#include "pushtile/UnbindStep.h"

namespace engine {
class GameObject;
}

namespace pushtile {

// Tile ids by cell, [column][row].
using IdGrid = std::vector<std::vector<int>>;
// Display positions of the home cells, [column][row].
using PositionGrid = std::vector<std::vector<glm::vec2>>;
// Tiles of pairs, flat: tile, partner, tile, partner, ...
using CardList = std::vector<CardItemStructure*>;

// The push-tile rules. Two tiles of one value pair when they share a row or a column with only
// empty cells between them; a tile pushed along its row or column shoves the tiles in front of
// it into the empty cells beyond.
//
// Every loop of generation is bounded: a description that cannot be dealt is refused with a
// log line and an empty grid, never spun on.
class CardHelp {
public:
    // How many random layouts a description may draw before it is given up.
    static constexpr int MAX_LAYOUT_ATTEMPTS = 2000;
    // How many counting rounds AdjuctMinPair may make before it gives up.
    static constexpr int MAX_ADJUST_ROUNDS = 1000;
    // The largest side of a layout. The tile sets are made for 12 x 12; past 16 a single deal
    // that is bound to fail (an unreachable pair count) would take seconds to give up.
    static constexpr int MAX_SIDE = 16;

    // A level description: width, height, then either every cell's id row by row (0 for an
    // empty cell), or the random layout's adjacent-pair count, barriers and blanks.
    static CardGrid GetCardArrange(const std::vector<int>& cards);
    // Empty when the counts cannot be dealt.
    static CardGrid GetLegalCardArray(int x, int y, int pair, int barrierNum, int blank);
    // Empty when the counts cannot be dealt.
    static IdGrid GetCardAllangeLegal(int x, int y, int pair, int barrierNum, int blank);
    // False (logged) when the exact pair count could not be reached.
    static bool RandomComposeArray(IdGrid& grid, std::vector<int> pathList, int minPair);
    static bool AdjuctMinPair(IdGrid& grid, int minPair);
    // The adjacent equal pairs of an id grid, each as its two cells, in counting order.
    static std::vector<std::array<int, 4>> AdjacentPairs(const IdGrid& grid);

    // Whether the greedy solver clears every pairing tile of a copy of the grid. With `steps`,
    // what it did, in order.
    static bool CheckAllayUnbind(const CardGrid& grid, std::vector<UnbindStep>* steps = nullptr);

    static const CardResStruct* getCardRes(int key);
    static bool CheckEqual(const CardResStruct* a, const CardResStruct* b);
    // The tile an id stands for at a cell; null for 0, an empty cell.
    static std::unique_ptr<CardItemStructure> TileFromId(int id, int x, int y);
    static CardGrid GridFromIds(const IdGrid& ids);

    static bool CheckTwocanAllay(const CardItemStructure* g1, const CardItemStructure* g2, const CardGrid& grid);
    static CardList CheckOneCardcanAllay(CardItemStructure* g1, const CardGrid& grid);
    static CardList CheckMovecanAllay(const CardItemStructure* g1, const CardGrid& grid, DragDirection dir);
    static CardList SimulateCanAllayList(CardItemStructure* item, const CardGrid& grid);
    static CardList GetHintPair(const CardGrid& grid, bool onePair);
    static std::vector<std::array<int, 2>> GetNumberPair(const CardGrid& grid);
    static bool IsAllClear(const CardGrid& grid);
    static CardList GetCanAllayList(const CardGrid& grid);
    // Moves every element of `input` into the result in random order; `input` ends empty.
    static std::vector<std::string> DisruptOrder(std::vector<std::string>& input);
    static DragDirection GetVectorDirection(glm::vec2 v, bool ignoreDis = false);
    // The cell whose home is nearest the card's current display position; null for no card.
    static std::unique_ptr<CardItemStructure> GetClosestCell(const CardItemStructure* card, const PositionGrid& homes);
    static CardList CheckListCanAllay(const CardList& moveList, const CardGrid& grid, const PositionGrid& homes);
    // A screen position in the space of the view root's grandparent canvas; the input itself
    // when it cannot be mapped.
    static glm::vec2 ExchangePosition(engine::GameObject* viewRoot, glm::vec2 screenPos);

    // How many cells a push in `dir` may go: past the pushable tiles in front, through the run of
    // empty cells after them. 0 at the edge, behind a fixed tile, and for a fixed tile itself.
    static int PushRoom(const CardItemStructure* item, const CardGrid& grid, DragDirection dir);
};

}  // namespace pushtile
