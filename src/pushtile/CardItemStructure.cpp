/*
 * Keeps a tile's display object and its input child in step, with null clearing both.
 */
#include "pushtile/CardItemStructure.h"

namespace pushtile {

void CardItemStructure::SetCardObj(engine::GameObject* obj) {
    cardObj = obj;
    EventObj = obj ? obj->FindChild("eventObj") : nullptr;
}

}  // namespace pushtile
