#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "pushtile/CardGrid.h"
#include "pushtile/DragDirection.h"

namespace engine {
class GameObject;
}

namespace pushtile {

// How far a tile may be dragged, and the tiles' moves into place.
class CardMoveHelp {
public:
    using Handler = std::function<void()>;
    using MoveCallback = std::function<void(engine::GameObject*)>;

    // How far g1 may be dragged in `dir`, in display units: the template's cell width (Left,
    // Right) or height (Up, Down) times the cells it may go. 0 for None, the combined
    // directions, a missing tile or template.
    static float GetDirectionMaxMove(const CardItemStructure* g1, DragDirection dir, engine::GameObject* templateObj,
                                     const CardGrid& grid);
    // The walk from g1's neighbour to the edge: an empty cell's index along the line, -1 for the
    // fixed tile that ends it; pushable tiles are passed over.
    static std::vector<int> DirectionCells(const CardItemStructure* g1, DragDirection dir, const CardGrid& grid);
    // The leading run of consecutive indices in the walking direction.
    static int GetDirctionMaxCount(const std::vector<int>& list, DragDirection dir);

    // Flies every tile in from off the board (types 1 to 3); `handler` runs when the last one is
    // home, at once for any other type or an empty board.
    static void StartGameTween(const CardGrid& grid, Handler handler, int type);
    // Sends every tile home; `handler` runs when the tile of the last cell is home.
    static void ChipsMovePlayerAnim(const CardGrid& grid, int type, MoveCallback callback, bool slowBack,
                                    Handler handler);
    static void DoMoveRadian(engine::GameObject* object, glm::vec3 target, int type, MoveCallback callback,
                             bool slowBack);

    // The points a move follows: the blend from start to target, then with `slowBack` 80 units
    // past the target and back.
    static std::vector<glm::vec3> RadianPath(glm::vec3 start, glm::vec3 target, bool slowBack);
    static float MoveDuration(float distance, int type);
};

}  // namespace pushtile
