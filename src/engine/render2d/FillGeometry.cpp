#include "engine/render2d/FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float EPSILON = 1e-5f;

struct Wedge {
    glm::vec2 pivot;  // in the unit square, y up
    float from;       // radians, counter-clockwise from +x
    float to;         // from <= to
};

// The part of the unit square the wipe covers, with the pivot and angle range each method has.
Wedge RadialWedge(const FillSettings& s, float amount) {
    const int origin = ((s.origin % 4) + 4) % 4;
    glm::vec2 pivot(0.5f);
    float start = 0.0f;
    float sweep = 0.0f;
    if (s.method == FillMethod::Radial90) {
        static constexpr glm::vec2 CORNERS[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float DIAGONALS[4] = {0.25f * PI, -0.25f * PI, -0.75f * PI, 0.75f * PI};
        pivot = CORNERS[origin];
        start = DIAGONALS[origin] + (s.clockwise ? 0.25f : -0.25f) * PI;
        sweep = 0.5f * PI;
    } else if (s.method == FillMethod::Radial180) {
        static constexpr glm::vec2 EDGES[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float INWARD[4] = {0.5f * PI, 0.0f, -0.5f * PI, PI};
        pivot = EDGES[origin];
        start = INWARD[origin] + (s.clockwise ? 0.5f : -0.5f) * PI;
        sweep = PI;
    } else {
        static constexpr float OUTWARD[4] = {-0.5f * PI, 0.0f, 0.5f * PI, PI};
        start = OUTWARD[origin];
        sweep = 2.0f * PI;
    }
    const float end = start + (s.clockwise ? -1.0f : 1.0f) * sweep * amount;
    return {pivot, std::min(start, end), std::max(start, end)};
}

// Where a ray from `pivot` at `angle` leaves the unit square.
glm::vec2 ExitPoint(glm::vec2 pivot, float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    float t = 4.0f;
    if (d.x > EPSILON) t = std::min(t, (1.0f - pivot.x) / d.x);
    if (d.x < -EPSILON) t = std::min(t, -pivot.x / d.x);
    if (d.y > EPSILON) t = std::min(t, (1.0f - pivot.y) / d.y);
    if (d.y < -EPSILON) t = std::min(t, -pivot.y / d.y);
    return glm::clamp(pivot + d * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

int BuildRadial(const ScreenRect& rect, glm::vec4 uvRect, const Wedge& wedge, std::array<Quad2D, FillGeometry::MAX_QUADS>& out) {
    // The wedge's edge runs from one exit point to the other through every square corner that
    // lies strictly inside the angle range; those corners split it into triangles from the pivot.
    float cuts[8];
    int cutCount = 0;
    cuts[cutCount++] = wedge.from;
    float corners[4];
    int cornerCount = 0;
    for (glm::vec2 c : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
        const glm::vec2 d = c - wedge.pivot;
        if (glm::dot(d, d) < EPSILON) continue;
        float a = std::atan2(d.y, d.x);
        a = wedge.from + std::fmod(a - wedge.from + 4.0f * PI, 2.0f * PI);
        if (!(a > wedge.from + EPSILON && a < wedge.to - EPSILON)) continue;
        // In angle order; four at most, so an insertion in place.
        int at = cornerCount++;
        for (; at > 0 && corners[at - 1] > a; --at) corners[at] = corners[at - 1];
        corners[at] = a;
    }
    for (int i = 0; i < cornerCount; ++i) cuts[cutCount++] = corners[i];
    cuts[cutCount++] = wedge.to;

    auto emit = [&](Quad2D& quad, int i, glm::vec2 n) {
        quad.position[i] = {rect.x + n.x * rect.width, rect.y + n.y * rect.height};
        quad.uv[i] = {uvRect.x + (uvRect.z - uvRect.x) * n.x, uvRect.w + (uvRect.y - uvRect.w) * n.y};
    };
    int count = 0;
    // Two neighbouring triangles make one convex quad as long as together they turn less than
    // half a turn; that halves the quads of a full wipe.
    for (int i = 0; i + 1 < cutCount && count < FillGeometry::MAX_QUADS;) {
        const bool pair = i + 2 < cutCount && cuts[i + 2] - cuts[i] < PI - EPSILON;
        Quad2D& quad = out[count++];
        emit(quad, 0, wedge.pivot);
        emit(quad, 1, ExitPoint(wedge.pivot, cuts[i]));
        emit(quad, 2, ExitPoint(wedge.pivot, cuts[i + 1]));
        emit(quad, 3, ExitPoint(wedge.pivot, cuts[pair ? i + 2 : i + 1]));
        i += pair ? 2 : 1;
    }
    return count;
}

}  // namespace

int FillGeometry::Build(const ScreenRect& rect, glm::vec4 uvRect, const FillSettings& settings,
                        std::array<Quad2D, MAX_QUADS>& out) {
    const float amount = std::clamp(settings.amount, 0.0f, 1.0f);
    if (rect.IsEmpty() || !(amount > 0.0f)) return 0;

    if (settings.method == FillMethod::Horizontal) {
        ScreenRect part = rect;
        part.width = rect.width * amount;
        glm::vec4 uv = uvRect;
        const float du = (uvRect.z - uvRect.x) * amount;
        if (settings.origin == 1) {
            part.x = rect.Right() - part.width;
            uv.x = uvRect.z - du;
        } else {
            uv.z = uvRect.x + du;
        }
        out[0] = Quad2D::FromRect(part, uv);
        return 1;
    }
    if (settings.method == FillMethod::Vertical) {
        ScreenRect part = rect;
        part.height = rect.height * amount;
        glm::vec4 uv = uvRect;
        const float dv = (uvRect.w - uvRect.y) * amount;
        if (settings.origin == 1) {
            part.y = rect.Top() - part.height;  // from the top: the texture's first rows
            uv.w = uvRect.y + dv;
        } else {
            uv.y = uvRect.w - dv;
        }
        out[0] = Quad2D::FromRect(part, uv);
        return 1;
    }
    return BuildRadial(rect, uvRect, RadialWedge(settings, amount), out);
}

}  // namespace engine
