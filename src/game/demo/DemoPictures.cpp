#include "game/demo/DemoPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/res/Texture.h"

namespace game {
namespace {

constexpr float PI = 3.14159265f;

// Signed distances in picture units (the picture spans -1..1); negative inside.
float Circle(glm::vec2 p, float r) { return glm::length(p) - r; }

float Box(glm::vec2 p, glm::vec2 half, float round) {
    const glm::vec2 d = glm::abs(p) - half + glm::vec2(round);
    return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}

float Polygon(glm::vec2 p, int sides, float r, float turn) {
    // Distance to a regular polygon through its apothem: the edge the point faces decides.
    const float angle = std::atan2(p.x, p.y) + turn;
    const float sector = 2.0f * PI / float(sides);
    const float a = std::fmod(angle + 100.0f * sector, sector) - sector * 0.5f;
    return glm::length(p) * std::cos(a) - r * std::cos(sector * 0.5f);
}

float Dot2(glm::vec2 v) { return glm::dot(v, v); }

float Star(glm::vec2 p, float r, float inner) {
    // Fold the plane into one tenth of the star, then measure to the edge from tip to notch.
    const glm::vec2 k1(0.809017f, -0.587785f);
    const glm::vec2 k2(-k1.x, k1.y);
    p.x = std::fabs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::fabs(p.x);
    p.y -= r;
    const glm::vec2 ba = inner * glm::vec2(-k1.y, k1.x) - glm::vec2(0.0f, 1.0f);
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    const float side = p.y * ba.x - p.x * ba.y;
    return glm::length(p - h * ba) * (side < 0.0f ? -1.0f : 1.0f);
}

float Heart(glm::vec2 p) {
    // The unit heart stands on its point at the origin and is about 1.1 tall.
    constexpr float scale = 0.8f;
    glm::vec2 q(std::fabs(p.x) * scale, p.y * scale + 0.52f);
    float d;
    if (q.y + q.x > 1.0f) {
        d = std::sqrt(Dot2(q - glm::vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    } else {
        const float inside = q.x - q.y < 0.0f ? -1.0f : 1.0f;
        d = std::sqrt(std::min(Dot2(q - glm::vec2(0.0f, 1.0f)), Dot2(q - 0.5f * std::max(q.x + q.y, 0.0f)))) * inside;
    }
    return d / scale;
}

float Shape(int index, glm::vec2 p) {
    switch (index) {
        case 0: return Circle(p, 0.72f);
        case 1: return Box(p, glm::vec2(0.66f), 0.14f);
        case 2: return Polygon(p + glm::vec2(0.0f, 0.12f), 3, 0.8f, 0.0f);
        case 3: return Polygon(p, 4, 0.8f, 0.0f);
        case 4: return Star(p, 0.88f, 0.45f);
        case 5: return Heart(p);
        case 6: return std::fabs(Circle(p, 0.58f)) - 0.18f;
        case 7: return std::min(Box(p, glm::vec2(0.7f, 0.22f), 0.05f), Box(p, glm::vec2(0.22f, 0.7f), 0.05f));
        case 8: return Polygon(p, 6, 0.74f, 0.0f);
        case 9: return std::max(Circle(p, 0.72f), -Circle(p - glm::vec2(0.34f, 0.2f), 0.58f));
        case 10: return std::min(Circle(p - glm::vec2(-0.38f, 0.0f), 0.32f), Circle(p - glm::vec2(0.38f, 0.0f), 0.32f));
        default: {
            // Three bars, the flag of the set.
            float d = 1e9f;
            for (int i = -1; i <= 1; ++i) d = std::min(d, Box(p - glm::vec2(0.0f, 0.46f * float(i)), glm::vec2(0.7f, 0.14f), 0.06f));
            return d;
        }
    }
}

const std::array<glm::vec3, DemoPictures::COUNT> COLOURS = {{
    {0.86f, 0.16f, 0.16f},  // red circle
    {0.12f, 0.40f, 0.85f},  // blue square
    {0.15f, 0.65f, 0.22f},  // green triangle
    {0.95f, 0.55f, 0.05f},  // orange diamond
    {0.95f, 0.78f, 0.05f},  // yellow star
    {0.90f, 0.25f, 0.55f},  // pink heart
    {0.45f, 0.20f, 0.70f},  // purple ring
    {0.05f, 0.60f, 0.60f},  // teal cross
    {0.50f, 0.30f, 0.12f},  // brown hexagon
    {0.20f, 0.22f, 0.30f},  // slate crescent
    {0.55f, 0.75f, 0.10f},  // lime dots
    {0.00f, 0.72f, 0.95f},  // sky bars
}};

}  // namespace

glm::vec4 DemoPictures::ShapeColour(int index) {
    const int i = ((index % COUNT) + COUNT) % COUNT;
    return glm::vec4(COLOURS[size_t(i)], 1.0f);
}

std::shared_ptr<engine::Texture> DemoPictures::Make(int index) {
    const int i = ((index % COUNT) + COUNT) % COUNT;
    const glm::vec3 colour = COLOURS[size_t(i)];
    std::vector<std::uint8_t> rgba(size_t(SIZE) * SIZE * 4);
    const float pixel = 2.0f / float(SIZE);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Rows run from the top of the picture down; the maths has y up.
            const glm::vec2 p((float(x) + 0.5f) * pixel - 1.0f, 1.0f - (float(y) + 0.5f) * pixel);
            const float d = Shape(i, p);
            // One pixel of soft edge; a darker rim a few pixels wide keeps shapes crisp on ivory.
            const float coverage = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
            const float rim = std::clamp((d + 0.06f) / pixel + 0.5f, 0.0f, 1.0f);
            const glm::vec3 c = glm::mix(colour, colour * 0.55f, rim);
            std::uint8_t* out = &rgba[(size_t(y) * SIZE + size_t(x)) * 4];
            out[0] = std::uint8_t(std::lround(c.r * 255.0f));
            out[1] = std::uint8_t(std::lround(c.g * 255.0f));
            out[2] = std::uint8_t(std::lround(c.b * 255.0f));
            out[3] = std::uint8_t(std::lround(coverage * 255.0f));
        }
    }
    return engine::Texture::Create("Demo/picture " + std::to_string(i + 1), SIZE, SIZE, std::move(rgba));
}

}  // namespace game
