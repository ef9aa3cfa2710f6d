#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "pushtile/DragDirection.h"

namespace pushtile {

// One tile on the grid. Rules read only the cell, the value and the two flags; the display
// objects are there for boards that show the tiles.
class CardItemStructure {
public:
    std::string Name;
    engine::Ref<engine::GameObject> EventObj;
    int MatrixX = 0;
    int MatrixY = 0;
    glm::vec2 originalPosition{0.0f};
    bool canAllay = false;
    // True when the tile can be pushed, whatever the name suggests.
    bool cantMove = false;
    int value = 0;
    // Set on the partner of a pair that needs a push: the way the other tile must go.
    DragDirection SimulateDirection = DragDirection::None;

    engine::GameObject* CardObj() const { return cardObj.Get(); }
    // Also points EventObj at the object's child "eventObj", where input lands.
    void SetCardObj(engine::GameObject* obj);

private:
    engine::Ref<engine::GameObject> cardObj;
};

}  // namespace pushtile
