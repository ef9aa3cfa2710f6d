#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The window's icon, drawn in code so the binary needs no picture file to start: two rounded
// picture cubes, one overlapping the other. Drawn from distances, it is as sharp at 16 pixels as
// at 512, which is how the installed icons (tools/icons) are made from it.
class WindowIcon {
public:
    static constexpr int SIZE = 64;
    // SIZE x SIZE pixels, rows top to bottom, 4 bytes each in R, G, B, A order.
    static std::vector<std::uint8_t> Pixels();
    // The same picture at `size` x `size` pixels.
    static std::vector<std::uint8_t> Pixels(int size);
};

}  // namespace engine
