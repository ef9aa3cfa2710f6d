#include "engine/platform/WindowIcon.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace engine {

namespace {

// Signed distance to a rounded square: negative inside.
float RoundedSquare(glm::vec2 p, glm::vec2 centre, float halfSize, float radius) {
    const glm::vec2 q = glm::abs(p - centre) - glm::vec2(halfSize - radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

struct Cube {
    glm::vec2 centre;
    float halfSize;
    float radius;
    glm::vec3 face;
    glm::vec3 picture;
};

// The colour of one tile at p: a bevelled face (lit from the top-left, image rows run down),
// a dark rim, and a round picture in the middle. The tiles are laid out on a 64-unit square;
// `pixel` is how many output pixels one unit is, so edges stay one pixel soft at every size.
glm::vec4 Shade(const Cube& c, glm::vec2 p, float pixel) {
    const auto Coverage = [pixel](float distance) { return glm::clamp(0.5f - distance * pixel, 0.0f, 1.0f); };
    const float d = RoundedSquare(p, c.centre, c.halfSize, c.radius);
    const float alpha = Coverage(d);
    if (alpha <= 0.0f) return glm::vec4(0.0f);
    glm::vec3 colour = c.face;
    const float depth = -d;
    if (depth < 4.0f) {
        const glm::vec2 towards = glm::normalize(p - c.centre + glm::vec2(1e-3f));
        const float light = glm::dot(towards, glm::normalize(glm::vec2(-1.0f, -1.0f)));
        colour *= 1.0f + 0.35f * light * (1.0f - depth / 4.0f);
    }
    const float picture = Coverage(glm::length(p - c.centre) - c.halfSize * 0.45f);
    colour = glm::mix(colour, c.picture, picture);
    colour = glm::mix(colour, glm::vec3(0.12f, 0.10f, 0.16f), Coverage(depth - 1.2f));
    return glm::vec4(glm::clamp(colour, 0.0f, 1.0f), alpha);
}

}  // namespace

std::vector<std::uint8_t> WindowIcon::Pixels() { return Pixels(SIZE); }

std::vector<std::uint8_t> WindowIcon::Pixels(int size) {
    size = std::max(1, size);
    const float unitsPerPixel = float(SIZE) / float(size);
    const Cube back{{23.0f, 23.0f}, 18.0f, 6.0f, {0.25f, 0.62f, 0.85f}, {0.98f, 0.86f, 0.30f}};
    const Cube front{{41.0f, 41.0f}, 20.0f, 7.0f, {0.97f, 0.93f, 0.84f}, {0.90f, 0.25f, 0.32f}};
    std::vector<std::uint8_t> out(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p = (glm::vec2(float(x), float(y)) + 0.5f) * unitsPerPixel;
            const glm::vec4 under = Shade(back, p, 1.0f / unitsPerPixel);
            const glm::vec4 over = Shade(front, p, 1.0f / unitsPerPixel);
            // The front tile over the back one, both over nothing.
            const float a = over.a + under.a * (1.0f - over.a);
            const glm::vec3 rgb = a > 0.0f ? (glm::vec3(over) * over.a + glm::vec3(under) * under.a * (1.0f - over.a)) / a
                                           : glm::vec3(0.0f);
            std::uint8_t* px = &out[(size_t(y) * size + size_t(x)) * 4];
            px[0] = std::uint8_t(std::lround(rgb.r * 255.0f));
            px[1] = std::uint8_t(std::lround(rgb.g * 255.0f));
            px[2] = std::uint8_t(std::lround(rgb.b * 255.0f));
            px[3] = std::uint8_t(std::lround(a * 255.0f));
        }
    }
    return out;
}

}  // namespace engine
