/*
 * Turns RGBA bytes into a PNG or JPEG byte vector: both paths check the buffer with Sound, hand
 * Append to stb as the sink, and return an empty vector when the check or the encoder fails.
 */
#include "engine/render/ImageEncoder.h"

#include <stb/stb_image_write.h>

namespace engine {
namespace {

// stb may call this several times for one picture, so each chunk goes on the end of the vector
// passed as context.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// 2 by 3 pixels need 24 bytes; a longer buffer passes too.
bool Sound(int width, int height, const std::vector<std::uint8_t>& rgba) {
    return width > 0 && height > 0 && rgba.size() >= static_cast<std::size_t>(width) * height * 4;
}

}  // namespace

std::vector<std::uint8_t> ImageEncoder::Png(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    if (!Sound(width, height, rgba)) return out;
    if (!stbi_write_png_to_func(Append, &out, width, height, 4, rgba.data(), width * 4)) out.clear();
    return out;
}

std::vector<std::uint8_t> ImageEncoder::Jpeg(int width, int height, const std::vector<std::uint8_t>& rgba, int quality) {
    std::vector<std::uint8_t> out;
    if (!Sound(width, height, rgba)) return out;
    // JPEG has no alpha: the pixels go as RGB.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    // Pixel 2 fills rgb 6 to 8 from rgba 8 to 10.
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    if (!stbi_write_jpg_to_func(Append, &out, width, height, 3, rgb.data(), quality)) out.clear();
    return out;
}

}  // namespace engine
