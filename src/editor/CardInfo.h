#pragma once

namespace editor {

// One block of a deal. `iPosition` is the block's index in the dealer's cell list: two entries
// are the same block exactly when they hold the same index.
struct CardInfo {
    // 0 while the block has no picture; then the 1-based picture index (dealing by distance) or
    // the picture code itself (dealing at random).
    int iId = 0;
    int iPosition = 0;
};

}  // namespace editor
