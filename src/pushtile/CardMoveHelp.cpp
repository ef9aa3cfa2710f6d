/*
 * Measures how far a tile can be dragged and animates tiles to their home positions. For a drag,
 * the cells ahead are listed, the leading run of empty ones is counted, and the count is scaled by
 * the template's size. For animation, the board-wide moves collect the tiles that have display
 * objects and hand each to DoMoveRadian, which tweens it along a list of points. Targets come from
 * originalPosition, so homes must be set before a move starts. Completion callbacks can outlive
 * the call that started them, so what they need is captured by value or through shared pointers.
 */
#include "pushtile/CardMoveHelp.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "pushtile/CardRandom.h"

namespace pushtile {

namespace {

// Homes are two-dimensional, so the object's current z is carried over and a move leaves its depth
// unchanged.
glm::vec3 Home(const CardItemStructure& tile, const engine::GameObject& obj) {
    return {tile.originalPosition.x, tile.originalPosition.y, obj.transform()->localPosition().z};
}

// The tiles with display objects in the order the moves start: row outer, column inner.
std::vector<CardItemStructure*> ShownTiles(const CardGrid& grid) {
    // ChipsMovePlayerAnim takes the back of this list as the tile of the last cell, so the scan
    // order matters.
    std::vector<CardItemStructure*> tiles;
    for (int y = 0; y < grid.Height(); ++y)
        for (int x = 0; x < grid.Width(); ++x)
            if (CardItemStructure* tile = grid.At(x, y); tile && tile->CardObj()) tiles.push_back(tile);
    return tiles;
}

}  // namespace

float CardMoveHelp::GetDirectionMaxMove(const CardItemStructure* g1, DragDirection dir, engine::GameObject* templateObj,
                                        const CardGrid& grid) {
    if (!g1 || !templateObj) return 0.0f;
    const bool horizontal = dir == DragDirection::Left || dir == DragDirection::Right;
    const bool vertical = dir == DragDirection::Up || dir == DragDirection::Down;
    if (!horizontal && !vertical) return 0.0f;
    const auto* rect = templateObj->GetComponent<engine::RectTransform>();
    if (!rect) {
        engine::Log::Warning("push-tile: the tile template has no rectangle to measure a drag by");
        return 0.0f;
    }
    const float cell = horizontal ? rect->rect().width : rect->rect().height;
    // With a cell 80 wide and a list of 3, 4, -1 going right, the count is 2 and the result 160.
    return cell * static_cast<float>(GetDirctionMaxCount(DirectionCells(g1, dir, grid), dir));
}

std::vector<int> CardMoveHelp::DirectionCells(const CardItemStructure* g1, DragDirection dir, const CardGrid& grid) {
    std::vector<int> cells;
    if (!g1) return cells;
    int dx = 0, dy = 0;
    switch (dir) {
    case DragDirection::Up: dy = -1; break;
    case DragDirection::Down: dy = 1; break;
    case DragDirection::Left: dx = -1; break;
    case DragDirection::Right: dx = 1; break;
    default: return cells;
    }
    // Starts at the neighbour, so the tile's own cell is not listed. Going right from column 2
    // with 3 empty, 4 pushable, 5 empty and 6 fixed gives 3, 5, -1.
    for (int x = g1->MatrixX + dx, y = g1->MatrixY + dy; grid.Contains(x, y); x += dx, y += dy) {
        const CardItemStructure* tile = grid.At(x, y);
        if (!tile) cells.push_back(dx != 0 ? x : y);
        else if (!tile->cantMove) {
            cells.push_back(-1);
            break;
        }
    }
    return cells;
}

// The first entry is not compared with the tile's own cell, so empty cells behind a pushable
// neighbour still count: 4, 5 going right from column 2 gives 2. A later gap ends the run, so 3, 5
// gives 1.
int CardMoveHelp::GetDirctionMaxCount(const std::vector<int>& list, DragDirection dir) {
    const int step = (dir == DragDirection::Up || dir == DragDirection::Left) ? -1 : 1;
    int count = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Must come before the step test, which skips the first entry and would let a leading -1
        // count as a free cell.
        if (list[i] < 0) break;
        if (i > 0 && list[i] != list[i - 1] + step) break;
        ++count;
    }
    return count;
}

void CardMoveHelp::StartGameTween(const CardGrid& grid, Handler handler, int type) {
    const std::vector<CardItemStructure*> tiles = ShownTiles(grid);
    if ((type != 1 && type != 2 && type != 3) || tiles.empty() || grid.Height() == 0) {
        if (handler) handler();
        return;
    }
    // The fly-ins start from the home of the bottom-left cell; with no tile there, from the
    // lowest, leftmost home any tile has, which is the same place on a regular board.
    glm::vec2 corner = tiles.front()->originalPosition;
    if (const CardItemStructure* t = grid.At(0, grid.Height() - 1)) corner = t->originalPosition;
    else
        for (const CardItemStructure* tile : tiles) corner = glm::min(corner, tile->originalPosition);
    // One countdown shared by all the moves, so the handler waits for the slowest tile whatever
    // order they finish in.
    auto left = std::make_shared<int>(static_cast<int>(tiles.size()));
    auto done = [left, handler](engine::GameObject*) {
        if (--*left == 0 && handler) handler();
    };
    for (CardItemStructure* tile : tiles) {
        engine::GameObject* obj = tile->CardObj();
        engine::Transform* t = obj->transform();
        const float z = t->localPosition().z;
        if (type == 1) {
            t->SetLocalPosition({t->localPosition().x - 800.0f, corner.y - 100.0f, z});
        } else if (type == 2) {
            float x = static_cast<float>(CardRandom::Range(-609, -382));
            // Columns from the rounded-up half onward enter from the right. With 5 columns, 3 and
            // 4 are mirrored and the middle column 2 stays on the left.
            if (tile->MatrixX >= (grid.Width() + 1) / 2) x = -x;
            t->SetLocalPosition({x, static_cast<float>(CardRandom::Range(-468, 468)), z});
        } else {
            t->SetLocalPosition({corner.x - 200.0f, corner.y - 200.0f, z});
        }
        // The object must already be at its starting place here, because DoMoveRadian reads the
        // start from the transform.
        DoMoveRadian(obj, Home(*tile, *obj), type, done, type != 2);
    }
}

void CardMoveHelp::ChipsMovePlayerAnim(const CardGrid& grid, int type, MoveCallback callback, bool slowBack,
                                       Handler handler) {
    const std::vector<CardItemStructure*> tiles = ShownTiles(grid);
    if (tiles.empty()) {
        if (handler) handler();
        return;
    }
    // The last cell's tile is the last to start; when that cell is empty the last tile that
    // started stands in for it, so the handler always runs.
    const CardItemStructure* last = tiles.back();
    for (CardItemStructure* tile : tiles) {
        engine::GameObject* obj = tile->CardObj();
        // Each tile gets its own copy of the callback; only the last one's is wrapped, so that its
        // callback runs before the handler.
        MoveCallback done = callback;
        if (tile == last)
            done = [callback, handler](engine::GameObject* o) {
                if (callback) callback(o);
                if (handler) handler();
            };
        DoMoveRadian(obj, Home(*tile, *obj), type, done, slowBack);
    }
}

std::vector<glm::vec3> CardMoveHelp::RadianPath(glm::vec3 start, glm::vec3 target, bool slowBack) {
    const float distance = glm::length(target - start);
    // A distance of 15.7 gives 15 points before the target; short moves still get 10 and long ones
    // stop at 20.
    const int n = std::clamp(static_cast<int>(distance), 10, 20);
    const glm::vec3 mid = (start + target) * 0.5f;
    std::vector<glm::vec3> points;
    points.reserve(static_cast<std::size_t>(n) + 3);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float u = 1.0f - t;
        // The control point is the exact midpoint, so this blend reduces to u * start + t *
        // target: evenly spaced points on a straight line.
        points.push_back(u * u * start + 2.0f * u * t * mid + t * t * target);
    }
    points.push_back(target);
    // A zero distance has no direction to overshoot in, and the division below would fail.
    if (slowBack && distance > 0.0f) {
        points.push_back(target + (target - start) / distance * 80.0f);
        points.push_back(target);
    }
    return points;
}

// Types 1 and 3 scale with distance, so 450 units at type 1 take 0.5 seconds; other types take a
// fixed time. The distance passed in is start to target and leaves out the overshoot.
float CardMoveHelp::MoveDuration(float distance, int type) {
    if (type == 3) return distance / 1000.0f;
    if (type == 1) return distance / 900.0f;
    return 0.6f;
}

void CardMoveHelp::DoMoveRadian(engine::GameObject* object, glm::vec3 target, int type, MoveCallback callback,
                                bool slowBack) {
    if (!object) return;
    engine::Transform* transform = object->transform();
    // Stops an earlier move of this transform, which would otherwise keep writing positions
    // against the new one.
    engine::Tweens::KillTweensOf(transform);
    const glm::vec3 start = transform->localPosition();
    const float distance = glm::length(target - start);
    auto points = std::make_shared<std::vector<glm::vec3>>(RadianPath(start, target, slowBack));
    // Distance along the path at each point, so the move keeps one speed across the segments.
    auto along = std::make_shared<std::vector<float>>(points->size(), 0.0f);
    for (std::size_t i = 1; i < points->size(); ++i)
        (*along)[i] = (*along)[i - 1] + glm::length((*points)[i] - (*points)[i - 1]);
    auto progress = std::make_shared<float>(0.0f);
    engine::Ref<engine::Transform> handle(transform);
    engine::Ref<engine::GameObject> target_obj(object);
    engine::Tweens::To([progress] { return *progress; },
                       [progress, points, along, handle](float p) {
                           *progress = p;
                           engine::Transform* t = handle.Get();
                           if (!t) return;
                           const float total = along->back();
                           // Start and target coincide, so there is no segment to interpolate
                           // along.
                           if (total <= 0.0f) {
                               t->SetLocalPosition(points->back());
                               return;
                           }
                           const float at = std::clamp(p, 0.0f, 1.0f) * total;
                           const auto it = std::upper_bound(along->begin(), along->end(), at);
                           // Picks the end point of the segment holding this distance. The lower
                           // bound of 1 keeps i - 1 valid, and the upper bound covers the end of
                           // the path, where upper_bound finds nothing. With points at 0, 10 and
                           // 20, a distance of 15 gives i = 2 and f = 0.5.
                           const std::size_t i = std::min<std::size_t>(
                               static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - along->begin(), 1)),
                               points->size() - 1);
                           const float span = (*along)[i] - (*along)[i - 1];
                           const float f = span > 0.0f ? (at - (*along)[i - 1]) / span : 1.0f;
                           t->SetLocalPosition(glm::mix((*points)[i - 1], (*points)[i], f));
                       },
                       1.0f, MoveDuration(distance, type))
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(transform, transform->AliveToken())
        .OnComplete([callback, target_obj] {
            // The object is tested again because it may be gone by the time the tween completes.
            if (callback && target_obj) callback(target_obj.Get());
        });
}

}  // namespace pushtile
