#include "pushtile/DragDirection.h"

namespace pushtile {

const char* DragDirectionName(DragDirection dir) {
    switch (dir) {
    case DragDirection::None: return "None";
    case DragDirection::Up: return "Up";
    case DragDirection::Down: return "Down";
    case DragDirection::Left: return "Left";
    case DragDirection::Right: return "Right";
    case DragDirection::UpOrDown: return "UpOrDown";
    case DragDirection::LeftOrRight: return "LeftOrRight";
    }
    return "None";
}

}  // namespace pushtile
