#pragma once

#include <cstdint>

namespace engine {

// What a looping tween does when it reaches its end.
enum class LoopType : std::uint8_t {
    Restart,      // jump back to the start value and play again
    Yoyo,         // play backwards, then forwards again
    Incremental,  // carry on from the end by the same change (a clock hand, a conveyor)
};

// How a rotation to a target travels.
enum class RotateMode : std::uint8_t {
    Shortest,       // the shortest arc (quaternion slerp); 350° to 10° goes through 0°
    FastBeyond360,  // Euler angles interpolated as numbers, so 0° to 720° turns twice
};

// Slot and generation of a tween inside its manager; a recycled slot has a new generation, so
// an old id never reaches the tween that reuses it.
struct TweenId {
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;
    std::uint32_t slot = NONE;
    std::uint32_t generation = 0;
    bool operator==(const TweenId&) const = default;
};

}  // namespace engine
