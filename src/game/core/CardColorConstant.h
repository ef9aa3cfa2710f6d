#pragma once

namespace game {

// Colour states a block is asked to show, passed by name.
struct CardColorConstant {
    static constexpr const char* ORIGINAL_COLOR = "ORIGINAL_COLOR";  // normal
    static constexpr const char* CLICK_COLOR = "CLICK_COLOR";        // selected
    static constexpr const char* DERYTOR_COLOR = "DERYTOR_COLOR";    // accepted, shows nothing
    static constexpr const char* TIP_COLOR = "TIP_COLOR";            // hinted
    static constexpr const char* LOOP_COLOR = "LoopColor";           // pulsing; nothing asks for it
};

}  // namespace game
