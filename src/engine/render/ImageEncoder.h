#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Encodes 8-bit RGBA pixels (rows from the top down) in memory, for pictures that go somewhere
// else than a file of the game's own (the desktop's pictures folder, a share). Empty when the
// pixels do not make a picture.
class ImageEncoder {
public:
    static std::vector<std::uint8_t> Png(int width, int height, const std::vector<std::uint8_t>& rgba);
    // quality 1-100.
    static std::vector<std::uint8_t> Jpeg(int width, int height, const std::vector<std::uint8_t>& rgba, int quality = 90);
};

}  // namespace engine
