/*
 * Builds push-tile layouts and answers the pairing questions of the rules. GetCardArrange reads a
 * layout cell by cell or draws random ones: ids are pooled, scattered, adjusted to the wanted
 * number of adjacent pairs, turned into tiles and kept once CheckAllayUnbind has cleared a copy.
 * That solver and the hint lists share the same scans, which test tiles where they stand and at
 * each stop of a possible push. Pair lists are flat, two entries to a pair, and point at tiles the
 * grid owns, so they go stale when a tile is taken out.
 */
#include "pushtile/CardHelp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/progress/GameModel.h"
#include "pushtile/CardRandom.h"
#include "pushtile/CommonConfig.h"

namespace pushtile {

namespace {

using engine::Log;

struct Step {
    int dx;
    int dy;
};

// Rows count downward from the top, so Up lowers y. A direction that is none of the four gives a
// zero step, which PushRoom turns into no room.
Step StepOf(DragDirection dir) {
    switch (dir) {
    case DragDirection::Up: return {0, -1};
    case DragDirection::Down: return {0, 1};
    case DragDirection::Left: return {-1, 0};
    case DragDirection::Right: return {1, 0};
    default: return {0, 0};
    }
}

// The order in which pushes are tried, and so the order of the simulated pairs in a hint list.
// Changing it changes which pair the solver takes first.
constexpr DragDirection kPushOrder[] = {DragDirection::Up, DragDirection::Down, DragDirection::Left,
                                        DragDirection::Right};

// Generation asks for the tile type of every cell many times a round: ids of the table sit in a
// flat array, with no log for an id that is not there (generated grids hold table ids only).
const CardResStruct* QuietRes(int id) {
    // Filled on the first call and kept from then on. It holds addresses of the table's entries,
    // so it relies on those staying in place. An id outside 0 to 255 gives null, which CheckEqual
    // treats as no match.
    static const std::vector<const CardResStruct*> table = [] {
        std::vector<const CardResStruct*> flat(256, nullptr);
        for (const auto& [key, res] : CommonConfig::CardConfigDic())
            if (key >= 0 && key < 256) flat[static_cast<std::size_t>(key)] = &res;
        return flat;
    }();
    if (id < 0 || id >= static_cast<int>(table.size())) return nullptr;
    return table[static_cast<std::size_t>(id)];
}

bool AtEdge(const CardItemStructure& item, const CardGrid& grid, DragDirection dir) {
    switch (dir) {
    case DragDirection::Up: return item.MatrixY <= 0;
    case DragDirection::Down: return item.MatrixY >= grid.Height() - 1;
    case DragDirection::Left: return item.MatrixX <= 0;
    case DragDirection::Right: return item.MatrixX >= grid.Width() - 1;
    default: return true;
    }
}

// The first tile from (x, y) outward in one direction, the cell itself not counted.
CardItemStructure* NearestTile(const CardGrid& grid, int x, int y, Step step) {
    // The step must not be zero: the loop ends only on meeting a tile or leaving the grid.
    for (x += step.dx, y += step.dy; grid.Contains(x, y); x += step.dx, y += step.dy)
        if (CardItemStructure* tile = grid.At(x, y)) return tile;
    return nullptr;
}

// Width, height and the adjacency count every layout must fit; logs what is wrong.
bool CountsFit(int x, int y, int pair, int barrierNum, int blank) {
    if (x <= 0 || y <= 0 || x > CardHelp::MAX_SIDE || y > CardHelp::MAX_SIDE) {
        Log::Error("push-tile layout refused: size " + std::to_string(x) + "x" + std::to_string(y) +
                   " is not between 1 and " + std::to_string(CardHelp::MAX_SIDE));
        return false;
    }
    if (pair < 0 || barrierNum < 0 || blank < 0) {
        Log::Error("push-tile layout refused: negative count (pairs " + std::to_string(pair) + ", barriers " +
                   std::to_string(barrierNum) + ", blanks " + std::to_string(blank) + ")");
        return false;
    }
    // The sides are bounded by now, so the product is taken of checked values only.
    const int cells = x * y;
    if (barrierNum + blank > cells) {
        Log::Error("push-tile layout refused: " + std::to_string(barrierNum + blank) + " obstacles on " +
                   std::to_string(cells) + " cells");
        return false;
    }
    // Tiles leave the board in twos, so an odd number could never be cleared: 6x6 with 3 obstacles
    // leaves 33 and is refused.
    if ((cells - barrierNum - blank) % 2 != 0) {
        Log::Error("push-tile layout refused: " + std::to_string(cells - barrierNum - blank) +
                   " tiles cannot all be paired");
        return false;
    }
    // Side-by-side neighbours plus neighbours one above the other: a 4x3 grid has 3 * 3 + 4 * 2 =
    // 17, the most pairs it can be asked for.
    const int adjacencies = (x - 1) * y + x * (y - 1);
    if (pair > adjacencies) {
        Log::Error("push-tile layout refused: " + std::to_string(pair) + " adjacent pairs asked of a " +
                   std::to_string(x) + "x" + std::to_string(y) + " grid");
        return false;
    }
    return true;
}

// The greedy solver's push: the tile and the unbroken line in front of it, farthest first.
bool PushGroup(CardGrid& grid, int x, int y, DragDirection dir, int distance) {
    const Step step = StepOf(dir);
    std::vector<std::pair<int, int>> group;
    // At gives null for an empty cell and outside the grid alike, so either one ends the line.
    for (int cx = x, cy = y; grid.At(cx, cy); cx += step.dx, cy += step.dy) group.emplace_back(cx, cy);
    // Farthest first, so that each tile finds its target free. With tiles in columns 2 and 3
    // pushed right by 1, column 3 goes to 4 and then 2 goes to the 3 just vacated; the other way
    // round the first move would hit a tile.
    for (auto it = group.rbegin(); it != group.rend(); ++it) {
        const int tx = it->first + step.dx * distance;
        const int ty = it->second + step.dy * distance;
        // A failure here can leave part of the line already moved, so the grid must not be used
        // further; CheckAllayUnbind gives up its copy.
        if (!grid.Contains(tx, ty) || grid.At(tx, ty)) {
            Log::Warning("push-tile solver: no room to push " + std::to_string(x) + "," + std::to_string(y) + " " +
                         DragDirectionName(dir) + " by " + std::to_string(distance));
            return false;
        }
        grid.Move(it->first, it->second, tx, ty);
    }
    return true;
}

// Only the first tile on each side of a line can pass the pair rule (every later one has that
// tile between), so the scans below look at those alone, in the rule's scan order. They append
// to one list: the solver asks for hints after every move, and a list per question would cost
// more than the scan.
void AppendDirectPairs(CardItemStructure* g1, const CardGrid& grid, CardList& out) {
    if (!g1) return;
    // Looking only right and down reports a pair from its left or upper tile, so a scan over the
    // whole grid meets each direct pair once.
    for (const Step step : {Step{1, 0}, Step{0, 1}}) {
        CardItemStructure* g2 = NearestTile(grid, g1->MatrixX, g1->MatrixY, step);
        if (CardHelp::CheckTwocanAllay(g1, g2, grid)) {
            out.push_back(g1);
            out.push_back(g2);
        }
    }
}

void AppendMovePartners(const CardItemStructure* g1, const CardGrid& grid, DragDirection dir, CardList& out) {
    if (!g1) return;
    // Partners are sought only at right angles to the push. Everything a push shifts stays in its
    // own line, which this search does not enter, so the grid can be left unchanged while a push
    // is tried out.
    const bool acrossRows = dir == DragDirection::Left || dir == DragDirection::Right;
    // Scan order is column outer, row inner: the nearer side in index order comes first.
    const Step sides[2] = {acrossRows ? Step{0, -1} : Step{-1, 0}, acrossRows ? Step{0, 1} : Step{1, 0}};
    for (const Step step : sides) {
        CardItemStructure* g2 = NearestTile(grid, g1->MatrixX, g1->MatrixY, step);
        if (CardHelp::CheckTwocanAllay(g1, g2, grid)) out.push_back(g2);
    }
}

void AppendSimulatedPairs(CardItemStructure* item, const CardGrid& grid, CardList& out) {
    if (!item) return;
    AppendDirectPairs(item, grid, out);
    CardList partners;
    for (const DragDirection dir : kPushOrder) {
        if (AtEdge(*item, grid, dir)) continue;
        // Every stop from 1 to the full room is tried, not just the last one. A tile at (1,2) with
        // room 3 to the right is tested in columns 2, 3 and 4; a match at (4,5) is then a push of
        // 3.
        const int room = CardHelp::PushRoom(item, grid, dir);
        const Step step = StepOf(dir);
        for (int s = 1; s <= room; ++s) {
            // A temporary tile at the stop is enough, because the pair rule reads only
            // coordinates, value and canAllay. The list receives the real item, as this one is
            // gone after the round.
            CardItemStructure moved;
            moved.value = item->value;
            moved.canAllay = true;
            moved.MatrixX = item->MatrixX + step.dx * s;
            moved.MatrixY = item->MatrixY + step.dy * s;
            partners.clear();
            AppendMovePartners(&moved, grid, dir, partners);
            for (CardItemStructure* partner : partners) {
                // Written on the grid's own tile, so a later match overwrites it. A partner that
                // can be reached by a vertical and by a horizontal push keeps the later direction,
                // and that push has room too.
                partner->SimulateDirection = dir;
                out.push_back(item);
                out.push_back(partner);
            }
        }
    }
}

}  // namespace

CardGrid CardHelp::GetCardArrange(const std::vector<int>& cards) {
    if (cards.size() < 2) {
        Log::Error("push-tile layout refused: a description starts with a width and a height");
        return {};
    }
    const int x = cards[0];
    const int y = cards[1];
    // The number of entries decides the form: more than 10 means one id per cell, otherwise random
    // parameters. A 3x3 layout with its 11 entries is read cell by cell, while a list of 10
    // entries is taken as a random request.
    if (cards.size() > 10) {
        if (x <= 0 || y <= 0 || x > MAX_SIDE || y > MAX_SIDE) {
            Log::Error("push-tile layout refused: size " + std::to_string(x) + "x" + std::to_string(y) +
                       " is not between 1 and " + std::to_string(MAX_SIDE));
            return {};
        }
        // The sides are checked before they are multiplied, and the length before any cell is
        // read, so the indexing below stays inside the list.
        const std::size_t needed = 2 + static_cast<std::size_t>(x) * static_cast<std::size_t>(y);
        if (cards.size() < needed) {
            Log::Error("push-tile layout refused: " + std::to_string(x) + "x" + std::to_string(y) + " needs " +
                       std::to_string(needed - 2) + " cells, the description has " +
                       std::to_string(cards.size() - 2));
            return {};
        }
        if (cards.size() > needed)
            Log::Warning("push-tile layout: " + std::to_string(cards.size() - needed) + " ids past the last cell ignored");
        CardGrid grid(x, y);
        // The description runs row by row, unlike the grid's storage. In a layout 4 wide, column 1
        // of row 2 is entry 2 + 2 * 4 + 1 = 11.
        for (int i = 0; i < y; ++i)
            for (int j = 0; j < x; ++j) grid.Set(j, i, TileFromId(cards[2 + static_cast<std::size_t>(i) * x + j], j, i));
        return grid;
    }
    if (cards.size() < 5) {
        Log::Error("push-tile layout refused: a random layout needs pairs, barriers and blanks after the size");
        return {};
    }
    const int pair = cards[2];
    int barrierNum = cards[3];
    const int blank = cards[4];
    // Negative counts have to stop before the rounding below, which would turn -1 barriers and 0
    // blanks into an acceptable 0. CountsFit is called here just for its log line.
    if (barrierNum < 0 || blank < 0) {
        CountsFit(x, y, pair, barrierNum, blank);
        return {};
    }
    // Obstacles come out of whole pairs of the pool, so their count is kept even.
    if ((barrierNum + blank) % 2 != 0) ++barrierNum;
    // Checked with the rounded count: 3 barriers and 2 blanks have become 4 and 2. Since the
    // obstacles are even by now, a grid with an odd number of cells, such as 5x5, is refused here.
    if (!CountsFit(x, y, pair, barrierNum, blank)) return {};

    // A round of AdjuctMinPair that fails is bad luck once; when it keeps failing the pair count
    // cannot be reached on this grid.
    constexpr int MAX_ADJUST_FAILURES = 5;
    int adjustFailures = 0;
    // Each attempt draws a completely new layout. Failed adjustments are added up over the whole
    // call, not just in a row, and use up attempts as well.
    for (int attempt = 1; attempt <= MAX_LAYOUT_ATTEMPTS; ++attempt) {
        CardGrid grid = GetLegalCardArray(x, y, pair, barrierNum, blank);
        if (grid.IsEmpty()) {
            if (++adjustFailures >= MAX_ADJUST_FAILURES) {
                Log::Error("push-tile layout refused: " + std::to_string(pair) + " adjacent pairs never reached in " +
                           std::to_string(attempt) + " layouts");
                return {};
            }
            continue;
        }
        // The solver works on its own copy, so the grid returned still has all its tiles.
        if (CheckAllayUnbind(grid)) {
            Log::Info(Log::Green("总共随了：" + std::to_string(attempt) + "次"));
            return grid;
        }
    }
    Log::Error("push-tile layout refused: no clearable layout in " + std::to_string(MAX_LAYOUT_ATTEMPTS) +
               " attempts for " + std::to_string(x) + "x" + std::to_string(y) + ", " + std::to_string(pair) +
               " pairs, " + std::to_string(barrierNum) + " barriers, " + std::to_string(blank) + " blanks");
    return {};
}

CardGrid CardHelp::GetLegalCardArray(int x, int y, int pair, int barrierNum, int blank) {
    const IdGrid ids = GetCardAllangeLegal(x, y, pair, barrierNum, blank);
    if (ids.empty()) return {};
    return GridFromIds(ids);
}

// Fills a pool with one id per cell, swaps some of them for obstacles and scatters the result. An
// empty result means that the counts do not fit or the pair count was not reached.
IdGrid CardHelp::GetCardAllangeLegal(int x, int y, int pair, int barrierNum, int blank) {
    if (!CountsFit(x, y, pair, barrierNum, blank)) return {};
    const bool mahjong = game::GameModel::Ins().CardSkin();
    const int n = x * y;
    std::vector<int> pool;
    pool.reserve(static_cast<std::size_t>(n) + 1);
    // This size takes the whole list without drawing from it. The list must hold at least 144 ids,
    // or RandomComposeArray runs out and fails.
    if (mahjong && x == 12 && y == 12) {
        for (const CardGroup& group : CommonConfig::FullMahPairList12()) pool.insert(pool.end(), group.begin(), group.end());
    } else {
        std::vector<CardGroup> groups = mahjong ? CommonConfig::FullMahPairList() : CommonConfig::FullFruitsPairList();
        const std::vector<int>& singles = mahjong ? CommonConfig::NormalMahList() : CommonConfig::NormalFruitsList();
        std::vector<CardGroup> shuffled;
        // Drawing a group also removes it, so none is used twice before the pool is cut to size.
        while (!groups.empty()) {
            const int k = CardRandom::Range(0, static_cast<int>(groups.size()) - 1);
            shuffled.push_back(groups[static_cast<std::size_t>(k)]);
            groups.erase(groups.begin() + k);
        }
        // One group for every four cells, as far as there are groups: 80 cells ask for 20. The
        // singles below fill what is still missing.
        const std::size_t take = std::min(static_cast<std::size_t>(n / 4), shuffled.size());
        for (std::size_t g = 0; g < take; ++g) pool.insert(pool.end(), shuffled[g].begin(), shuffled[g].end());
        while (static_cast<int>(pool.size()) < n) {
            const int id = singles[static_cast<std::size_t>(CardRandom::Range(0, static_cast<int>(singles.size()) - 1))];
            // Added in twos so that each has a partner. With an odd number of cells this can run
            // one past n.
            pool.push_back(id);
            pool.push_back(id);
        }
        // An odd grid leaves the pool one id long. Dropping it from the front, where the obstacles
        // are taken too (an odd number of them here), keeps every value an even count; a tile
        // left out at random could leave one without a partner.
        if (static_cast<int>(pool.size()) > n) pool.erase(pool.begin());
    }
    // Ids leave at the front and obstacles join at the back, so the pool keeps its size. Because
    // the obstacles are no more than the cells, neither loop reaches a barrier already added: 20
    // cells with 4 barriers and 2 blanks keep 14 tile ids.
    for (int k = 0; k < barrierNum; ++k) {
        pool.erase(pool.begin());
        pool.push_back(CommonConfig::BARRIER_ID);
    }
    for (int k = 0; k < blank; ++k) {
        pool.erase(pool.begin());
        pool.push_back(CommonConfig::BLANK_ID);
    }
    IdGrid grid(static_cast<std::size_t>(x), std::vector<int>(static_cast<std::size_t>(y), 0));
    if (!RandomComposeArray(grid, std::move(pool), pair)) return {};
    return grid;
}

// Draws without putting back, so the grid holds exactly what the pool held when the sizes match.
// The list is taken by value because drawing uses it up.
bool CardHelp::RandomComposeArray(IdGrid& grid, std::vector<int> pathList, int minPair) {
    for (auto& column : grid)
        for (int& cell : column) {
            if (pathList.empty()) {
                Log::Error("push-tile layout: fewer ids than cells");
                return false;
            }
            const int k = CardRandom::Range(0, static_cast<int>(pathList.size()) - 1);
            cell = pathList[static_cast<std::size_t>(k)];
            pathList.erase(pathList.begin() + k);
        }
    return AdjuctMinPair(grid, minPair);
}

std::vector<std::array<int, 4>> CardHelp::AdjacentPairs(const IdGrid& grid) {
    std::vector<std::array<int, 4>> pairs;
    const int w = static_cast<int>(grid.size());
    for (int i = 0; i < w; ++i) {
        const int h = static_cast<int>(grid[static_cast<std::size_t>(i)].size());
        for (int j = 0; j < h; ++j) {
            const CardResStruct* here = QuietRes(grid[i][j]);
            // Only the right and lower neighbours are compared, so each adjacency counts once;
            // three equal tiles in a row make two pairs. Equality goes by the table's value, not
            // by the id.
            if (i + 1 < w && CheckEqual(here, QuietRes(grid[i + 1][j]))) pairs.push_back({i, j, i + 1, j});
            if (j + 1 < h && CheckEqual(here, QuietRes(grid[i][j + 1]))) pairs.push_back({i, j, i, j + 1});
        }
    }
    return pairs;
}

// Seeks exactly minPair adjacent pairs, not at least that many. It changes the grid by swaps
// alone, so the ids and their counts stay as drawn, and it counts afresh each round because a swap
// can also make or break pairs by chance.
bool CardHelp::AdjuctMinPair(IdGrid& grid, int minPair) {
    const int w = static_cast<int>(grid.size());
    const int h = w > 0 ? static_cast<int>(grid[0].size()) : 0;
    if (w == 0 || h == 0) {
        Log::Error("AdjuctMinPair: an empty grid");
        return false;
    }
    std::size_t count = 0;
    for (int round = 0; round < MAX_ADJUST_ROUNDS; ++round) {
        const std::vector<std::array<int, 4>> pairs = AdjacentPairs(grid);
        count = pairs.size();
        if (static_cast<int>(count) == minPair) return true;
        if (static_cast<int>(count) < minPair) {
            // A new pair is made by moving a tile of the same id beside a random cell, which
            // needs a neighbour on the right and below.
            if (w < 2 || h < 2) break;
            const int missing = minPair - static_cast<int>(count);
            for (int k = 0; k < missing; ++k) {
                // The ranges stop one short of the last column and row, which keeps r + 1 inside
                // the grid.
                const int r = CardRandom::Range(0, w - 2);
                const int c = CardRandom::Range(0, h - 2);
                for (int u = 0; u <= w - 2; ++u)
                    for (int v = 0; v <= h - 2; ++v)
                        if (grid[u][v] == grid[r][c]) {
                            std::swap(grid[r + 1][c], grid[u][v]);
                            break;
                        }
            }
        } else {
            const int extra = static_cast<int>(count) - minPair;
            for (int k = 0; k < extra; ++k) {
                // The list dates from the start of the round, so after a swap a chosen pair may
                // already be broken. The next round's count takes care of that.
                const std::array<int, 4>& p = pairs[static_cast<std::size_t>(CardRandom::Range(0, static_cast<int>(pairs.size()) - 1))];
                const int a = CardRandom::Range(0, w - 1);
                const int b = CardRandom::Range(0, h - 1);
                std::swap(grid[a][b], grid[p[0]][p[1]]);
            }
        }
    }
    Log::Warning("AdjuctMinPair gave up after " + std::to_string(MAX_ADJUST_ROUNDS) + " rounds: " +
                 std::to_string(count) + " adjacent pairs, wanted " + std::to_string(minPair));
    return false;
}

// Plays the layout greedily: it follows the first hint each time and never goes back. True means
// that this run cleared the board; false means only that this run did not, not that no solution
// exists. When given, steps receives the moves in order, and after a failure it holds those made
// so far.
bool CardHelp::CheckAllayUnbind(const CardGrid& grid, std::vector<UnbindStep>* steps) {
    CardGrid copy = grid.Clone();
    // Pushes only ever set up a pair, but the next pair taken may belong to another tile whose
    // push undoes this one; a run of pushes with no pair removed is where that would cycle.
    const int maxPushesInARow = std::max(16, 4 * copy.Width() * copy.Height());
    int pushesInARow = 0;
    while (true) {
        // The first pair of the whole hint list is the first tile's first pair, with the same
        // direction on its partner, so one short scan serves both the test and the choice.
        const CardList hint = GetHintPair(copy, true);
        // No hint left ends the run, whether the board is clear or stuck; IsAllClear decides which
        // at the end.
        if (hint.size() < 2) break;
        CardItemStructure* a = hint[0];
        CardItemStructure* b = hint[1];
        const int dx = b->MatrixX - a->MatrixX;
        const int dy = b->MatrixY - a->MatrixY;
        // Sharing a column or row marks a pair that can go without a push. A pushed match differs
        // in both, since it is offset by the push and sideways from it. Testing this first also
        // keeps an old SimulateDirection on the partner from being read.
        if (dx == 0 || dy == 0) {
            // Recorded before the tiles are taken, because Take's result is dropped and destroys
            // them.
            if (steps) steps->push_back({false, a->MatrixX, a->MatrixY, b->MatrixX, b->MatrixY, DragDirection::None, 0});
            copy.Take(a->MatrixX, a->MatrixY);
            copy.Take(b->MatrixX, b->MatrixY);
            pushesInARow = 0;
            continue;
        }
        // The push ends level with the partner, so its length is their distance along the push:
        // from (1,2) to a partner at (4,5), Right means 3 columns.
        const DragDirection dir = b->SimulateDirection;
        int distance = 0;
        if (dir == DragDirection::Up || dir == DragDirection::Down) distance = std::abs(dy);
        else if (dir == DragDirection::Left || dir == DragDirection::Right) distance = std::abs(dx);
        else {
            // Nothing would change on another round, so the solver stops here instead.
            Log::Warning(std::string("到这一步不会存在方向：") + DragDirectionName(dir));
            return false;
        }
        // Kept aside because PushGroup moves the tile, and Set then rewrites its MatrixX and
        // MatrixY.
        const int fromX = a->MatrixX;
        const int fromY = a->MatrixY;
        if (!PushGroup(copy, fromX, fromY, dir, distance)) return false;
        if (steps) {
            const Step s = StepOf(dir);
            steps->push_back({true, fromX, fromY, fromX + s.dx * distance, fromY + s.dy * distance, dir, distance});
        }
        if (++pushesInARow > maxPushesInARow) {
            Log::Warning("push-tile solver: " + std::to_string(pushesInARow) + " pushes without a pair, given up");
            return false;
        }
    }
    return IsAllClear(copy);
}

// Unlike QuietRes it logs an unknown key and takes keys of any size; the caller must handle null.
const CardResStruct* CardHelp::getCardRes(int key) {
    const auto& dic = CommonConfig::CardConfigDic();
    const auto it = dic.find(key);
    if (it == dic.end()) {
        Log::Error("---------->没有定义牌结构:" + std::to_string(key));
        return nullptr;
    }
    return &it->second;
}

bool CardHelp::CheckEqual(const CardResStruct* a, const CardResStruct* b) {
    return a && b && a->mCanAllay && b->mCanAllay && a->mValue == b->mValue;
}

std::unique_ptr<CardItemStructure> CardHelp::TileFromId(int id, int x, int y) {
    // Id 0 stands for an empty cell and makes no tile.
    if (id == 0) return nullptr;
    auto tile = std::make_unique<CardItemStructure>();
    tile->MatrixX = x;
    tile->MatrixY = y;
    // An id the table does not know stays on the board as a fixed tile that never pairs.
    if (const CardResStruct* res = getCardRes(id)) {
        tile->Name = res->mImageName;
        tile->canAllay = res->mCanAllay;
        // Despite its name, a true cantMove means the tile can be pushed: it is copied from
        // mCanMove, and PushRoom refuses tiles where it is false.
        tile->cantMove = res->mCanMove;
        tile->value = res->mValue;
    }
    return tile;
}

CardGrid CardHelp::GridFromIds(const IdGrid& ids) {
    if (ids.empty() || ids[0].empty()) return {};
    // The first column sets the height. A shorter column leaves its remaining cells empty, and a
    // longer one is cut off.
    CardGrid grid(static_cast<int>(ids.size()), static_cast<int>(ids[0].size()));
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height() && y < static_cast<int>(ids[x].size()); ++y) grid.Set(x, y, TileFromId(ids[x][y], x, y));
    return grid;
}

// Equal tiles pair when they share a column or row with nothing between them; any tile in between
// blocks, whether it can pair or not. Only the coordinates of g1 and g2 are used, so either may be
// a tile that is not in the grid.
bool CardHelp::CheckTwocanAllay(const CardItemStructure* g1, const CardItemStructure* g2, const CardGrid& grid) {
    if (!g1 || !g2 || !g1->canAllay || !g2->canAllay) return false;
    // Keeps a tile from pairing with itself, or with a temporary tile on its own cell.
    if (g1->MatrixX == g2->MatrixX && g1->MatrixY == g2->MatrixY) return false;
    if (g1->value != g2->value) return false;
    if (g1->MatrixX == g2->MatrixX) {
        const int lo = std::min(g1->MatrixY, g2->MatrixY);
        const int hi = std::max(g1->MatrixY, g2->MatrixY);
        // Both ends are left out, so neighbours pass without a single check.
        for (int y = lo + 1; y < hi; ++y)
            if (grid.At(g1->MatrixX, y)) return false;
        return true;
    }
    if (g1->MatrixY == g2->MatrixY) {
        const int lo = std::min(g1->MatrixX, g2->MatrixX);
        const int hi = std::max(g1->MatrixX, g2->MatrixX);
        for (int x = lo + 1; x < hi; ++x)
            if (grid.At(x, g1->MatrixY)) return false;
        return true;
    }
    return false;
}

CardList CardHelp::CheckOneCardcanAllay(CardItemStructure* g1, const CardGrid& grid) {
    CardList pairs;
    AppendDirectPairs(g1, grid, pairs);
    return pairs;
}

CardList CardHelp::CheckMovecanAllay(const CardItemStructure* g1, const CardGrid& grid, DragDirection dir) {
    CardList partners;
    AppendMovePartners(g1, grid, dir, partners);
    return partners;
}

// Counts the empty cells beyond the unbroken line of movable tiles in front. Tile, movable, empty,
// empty, tile gives 2; a fixed tile met before the first gap gives 0.
int CardHelp::PushRoom(const CardItemStructure* item, const CardGrid& grid, DragDirection dir) {
    if (!item || !item->cantMove) return 0;
    const Step step = StepOf(dir);
    if (step.dx == 0 && step.dy == 0) return 0;
    int room = 0;
    for (int x = item->MatrixX + step.dx, y = item->MatrixY + step.dy; grid.Contains(x, y); x += step.dx, y += step.dy) {
        const CardItemStructure* tile = grid.At(x, y);
        if (!tile) {
            ++room;
            continue;
        }
        // Before the first gap a movable tile is part of the pushed line and is passed over; after
        // it any tile is the stop.
        if (room > 0 || !tile->cantMove) break;
    }
    return room;
}

CardList CardHelp::SimulateCanAllayList(CardItemStructure* item, const CardGrid& grid) {
    CardList pairs;
    AppendSimulatedPairs(item, grid, pairs);
    return pairs;
}

// Lists pairs column by column. With onePair it stops at the first tile that has any, yet returns
// all of that tile's pairs. The grid is const, but the partners' SimulateDirection is still
// written.
CardList CardHelp::GetHintPair(const CardGrid& grid, bool onePair) {
    CardList pairs;
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y) {
            CardItemStructure* tile = grid.At(x, y);
            // A tile that takes no part in pairs has none, pushed or not.
            if (!tile || !tile->canAllay) continue;
            const std::size_t before = pairs.size();
            AppendSimulatedPairs(tile, grid, pairs);
            if (onePair && pairs.size() > before) return pairs;
        }
    return pairs;
}

std::vector<std::array<int, 2>> CardHelp::GetNumberPair(const CardGrid& grid) {
    std::vector<std::array<int, 2>> numbers;
    const CardList pairs = GetHintPair(grid, false);
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        // Cells are numbered row by row here: in a grid 10 wide, column 3 of row 2 is 23.
        const int a = pairs[i]->MatrixX + pairs[i]->MatrixY * grid.Width();
        const int b = pairs[i + 1]->MatrixX + pairs[i + 1]->MatrixY * grid.Width();
        // Smaller number first, so a pair found from either of its tiles, or by several pushes,
        // becomes one entry.
        const std::array<int, 2> pair{std::min(a, b), std::max(a, b)};
        if (std::find(numbers.begin(), numbers.end(), pair) == numbers.end()) numbers.push_back(pair);
    }
    return numbers;
}

// Obstacles may remain, as only tiles that can pair count. A grid without cells is clear.
bool CardHelp::IsAllClear(const CardGrid& grid) {
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            if (const CardItemStructure* tile = grid.At(x, y); tile && tile->canAllay) return false;
    return true;
}

CardList CardHelp::GetCanAllayList(const CardGrid& grid) {
    CardList tiles;
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            if (CardItemStructure* tile = grid.At(x, y); tile && tile->canAllay) tiles.push_back(tile);
    return tiles;
}

// Empties the caller's list while drawing from it; the result holds the strings in random order.
std::vector<std::string> CardHelp::DisruptOrder(std::vector<std::string>& input) {
    std::vector<std::string> output;
    output.reserve(input.size());
    while (!input.empty()) {
        const int k = CardRandom::Range(0, static_cast<int>(input.size()) - 1);
        output.push_back(std::move(input[static_cast<std::size_t>(k)]));
        input.erase(input.begin() + k);
    }
    return output;
}

// Works on positions, where y grows upward, unlike the row numbers. Equal amounts count as
// vertical, and a zero vector gives Down: (3,-3) is Down, (3,2) is Right.
DragDirection CardHelp::GetVectorDirection(glm::vec2 v, bool /*ignoreDis*/) {
    if (std::abs(v.x) > std::abs(v.y)) return v.x > 0 ? DragDirection::Right : DragDirection::Left;
    return v.y > 0 ? DragDirection::Up : DragDirection::Down;
}

std::unique_ptr<CardItemStructure> CardHelp::GetClosestCell(const CardItemStructure* card, const PositionGrid& homes) {
    if (!card) {
        Log::Warning("card为空");
        return nullptr;
    }
    if (homes.empty() || homes[0].empty()) {
        Log::Warning("push-tile: no home positions to find a cell in");
        return nullptr;
    }
    // The display object's current place counts when there is one, so a tile being dragged is
    // matched to where it is now.
    glm::vec2 at = card->originalPosition;
    if (engine::GameObject* obj = card->CardObj()) at = glm::vec2(obj->transform()->localPosition());
    // Column and row are found separately, from the first row's x and the first column's y, which
    // assumes that the homes form a straight grid. A tie keeps the lower index.
    int column = 0;
    for (int b = 1; b < static_cast<int>(homes.size()); ++b)
        if (std::abs(homes[b][0].x - at.x) < std::abs(homes[column][0].x - at.x)) column = b;
    int row = 0;
    for (int e = 1; e < static_cast<int>(homes[0].size()); ++e)
        if (std::abs(homes[0][e].y - at.y) < std::abs(homes[0][row].y - at.y)) row = e;
    auto cell = std::make_unique<CardItemStructure>();
    cell->MatrixX = column;
    cell->MatrixY = row;
    cell->originalPosition = row < static_cast<int>(homes[column].size()) ? homes[column][row] : glm::vec2(0.0f);
    // Makes the result usable as g1 in CheckTwocanAllay. It belongs to the caller and is not in
    // the grid.
    cell->canAllay = true;
    cell->value = card->value;
    return cell;
}

CardList CardHelp::CheckListCanAllay(const CardList& moveList, const CardGrid& grid, const PositionGrid& homes) {
    CardList pairs;
    for (CardItemStructure* tile : moveList) {
        const std::unique_ptr<CardItemStructure> cell = GetClosestCell(tile, homes);
        if (!cell) continue;
        // The direction runs from the tile's home to the cell it is now nearest to, not from the
        // raw drag.
        const DragDirection dir = GetVectorDirection(cell->originalPosition - tile->originalPosition);
        const bool vertical = dir == DragDirection::Up || dir == DragDirection::Down;
        for (int x = 0; x < grid.Width(); ++x)
            for (int y = 0; y < grid.Height(); ++y) {
                CardItemStructure* g2 = grid.At(x, y);
                if (!g2) continue;
                // Partners in the line of the drag are left out, as in AppendMovePartners; that
                // line still holds the dragged tiles at their old cells.
                const bool across = vertical ? g2->MatrixX != cell->MatrixX : g2->MatrixY != cell->MatrixY;
                if (across && CheckTwocanAllay(cell.get(), g2, grid)) {
                    // The dragged tile itself goes into the list, since the cell made for the test
                    // is destroyed at the end of the round.
                    pairs.push_back(tile);
                    pairs.push_back(g2);
                }
            }
    }
    return pairs;
}

}  // namespace pushtile
