#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// RGBA bytes with straight alpha -> the same with colour multiplied by alpha, rounded. The 2D
// layer blends premultiplied, so filtering between an opaque texel and a clear one never drags
// in the clear texel's (often black) colour as a dark fringe.
std::vector<std::uint8_t> PremultiplyRgba(const std::vector<std::uint8_t>& rgba);

}  // namespace engine
