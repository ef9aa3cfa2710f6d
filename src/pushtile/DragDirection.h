#pragma once

namespace pushtile {

// Up lowers the row index, Down raises it; Left lowers the column index, Right raises it.
enum class DragDirection { None = 0, Up = 1, Down = 2, Left = 3, Right = 4, UpOrDown = 5, LeftOrRight = 6 };

const char* DragDirectionName(DragDirection dir);

}  // namespace pushtile
