#pragma once

#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {
class Material;
}  // namespace engine

namespace game {

// The pictures a level's board will show, readied while the game waits to build it (the hall
// slides away for two seconds first): decoded a few a frame, then uploaded together in a frame
// of their own, so the frame that builds the board only places its blocks. Without a window
// nothing is ever drawn and nothing is readied.
class LevelPictures {
public:
    static constexpr int DECODES_PER_FRAME = 2;
    // Frames the decoded pictures wait at most for the board to tell the side it draws them at.
    static constexpr int BOARD_WAIT_FRAMES = 240;

    // The block materials of the level's board, each once, in the order the board first uses
    // them; a code with no material counts as the first one, as on the board. Empty for a level
    // with no shape.
    static std::vector<std::shared_ptr<engine::Material>> Materials(int levelId);

    // Starts readying the level's pictures on the routine host. False, starting nothing,
    // headless, without a routine host, or for a level with no pictures.
    static bool Prefetch(int levelId);

    // The largest side, in pixels, the level's blocks will be drawn at, told by the board
    // manager in the scene; 0 when there is none to tell or the level has no shape.
    static float DrawnSide(int levelId);

private:
    static engine::Routine Ready(std::vector<std::shared_ptr<engine::Material>> materials, int levelId);
};

}  // namespace game
