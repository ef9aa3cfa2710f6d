/*
 * Builds a premultiplied copy texel by texel, leaving alpha as it was.
 */
#include "engine/render2d/Premultiply.h"

namespace engine {

std::vector<std::uint8_t> PremultiplyRgba(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out(rgba.size());
    const std::size_t texels = rgba.size() / 4;
    for (std::size_t i = 0; i < texels; ++i) {
        const unsigned a = rgba[i * 4 + 3];
        // Adding 127 rounds to nearest: 3 at alpha 128 gives (384 + 127) / 255 = 2, not 1.
        for (int c = 0; c < 3; ++c) out[i * 4 + c] = static_cast<std::uint8_t>((rgba[i * 4 + c] * a + 127) / 255);
        out[i * 4 + 3] = static_cast<std::uint8_t>(a);
    }
    return out;
}

}  // namespace engine
