#pragma once

namespace game {

// The game's sound resources.
struct AduioPathConstant {
    static constexpr const char* ADUIO_BGM_PATH = "Sound/Bgm";
    static constexpr const char* ADUIO_BUTTON_PATH = "Sound/Button";
    static constexpr const char* ADUIO_ELIMINATE_PATH = "Sound/Eliminate";
    static constexpr const char* ADUIO_WIN_PATH = "Sound/Win";
    static constexpr const char* ADUIO_LOSE_PATH = "Sound/Lose";
    static constexpr const char* ADUIO_ITEM_PATH = "Sound/Item";
    // Once a second while the level's time runs short.
    static constexpr const char* ADUIO_TICK_PATH = "Sound/Tick";
    // Two picked cubes that are no pair.
    static constexpr const char* ADUIO_WRONG_PATH = "Sound/Wrong";
};

}  // namespace game
