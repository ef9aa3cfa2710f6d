#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render2d/FillGeometry.h"
#include "engine/render2d/NineSlice.h"

namespace engine {
namespace {

struct SliceCase {
    const char* name;
    ScreenRect rect;
    glm::vec4 border;  // left, bottom, right, top in sprite pixels
    float borderScale;
    bool fillCentre;
    int quads;
    std::array<float, 4> xs;  // column edges on the screen
    std::array<float, 4> ys;  // row edges
};

// The index of the grid cell from `low` to `high`, -1 when no neighbouring edges are those.
int Span(const std::array<float, 4>& edges, float low, float high) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(edges[i] - low) < 1e-4f && std::abs(edges[i + 1] - high) < 1e-4f) return i;
    return -1;
}

TEST(NineSlice, KeepsCornersStretchesTheMiddleAndShrinksBordersThatDoNotFit) {
    // A 32 x 32 sprite occupying the texture's area (0.5, 0.25)-(1, 0.75).
    const glm::vec4 uvRect{0.5f, 0.25f, 1.0f, 0.75f};
    const glm::vec2 pixels{32.0f, 32.0f};
    const SliceCase cases[] = {
        {"normal", {10, 20, 100, 60}, {8, 4, 8, 12}, 1.0f, true, 9, {10, 18, 102, 110}, {20, 24, 68, 80}},
        {"without its centre", {10, 20, 100, 60}, {8, 4, 8, 12}, 1.0f, false, 8, {10, 18, 102, 110}, {20, 24, 68, 80}},
        {"border scale", {0, 0, 100, 60}, {8, 4, 8, 12}, 2.0f, true, 9, {0, 16, 84, 100}, {0, 8, 36, 60}},
        // 10 px wide for 16 px of borders: both shrink to 5, the centre column vanishes.
        {"narrower than its borders", {0, 0, 10, 60}, {8, 4, 8, 12}, 1.0f, true, 6, {0, 5, 5, 10}, {0, 4, 48, 60}},
        // 8 px high for 4 + 12: shrunk to 2 and 6 in proportion.
        {"lower than its borders", {0, 0, 100, 8}, {8, 4, 8, 12}, 1.0f, true, 6, {0, 8, 92, 100}, {0, 2, 2, 8}},
        {"no border on two sides", {0, 0, 40, 40}, {0, 0, 8, 8}, 1.0f, true, 4, {0, 0, 32, 40}, {0, 0, 32, 40}},
    };
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<Quad2D, NineSlice::MAX_QUADS> quads;
        const int count = NineSlice::Build(c.rect, uvRect, pixels, c.border, quads, c.borderScale, c.fillCentre);
        ASSERT_EQ(count, c.quads);
        float area = 0.0f;
        for (int i = 0; i < count; ++i) {
            const ScreenRect b = quads[i].Bounds();
            area += b.width * b.height;
            // Each cell spans neighbouring edges of the grid.
            const int col = Span(c.xs, b.Left(), b.Right());
            const int row = Span(c.ys, b.Bottom(), b.Top());
            ASSERT_GE(col, 0) << "columns " << b.Left() << ".." << b.Right();
            ASSERT_GE(row, 0) << "rows " << b.Bottom() << ".." << b.Top();
            EXPECT_FALSE(!c.fillCentre && col == 1 && row == 1) << "the centre was left out";
            // The texture keeps the sprite's own borders however the screen cells are sized:
            // the bottom-left corner cell always maps the sprite's first border.left pixels.
            if (col == 0 && row == 0) {
                EXPECT_FLOAT_EQ(quads[i].uv[0].x, uvRect.x);
                EXPECT_FLOAT_EQ(quads[i].uv[1].x, uvRect.x + c.border.x / pixels.x * (uvRect.z - uvRect.x));
                EXPECT_FLOAT_EQ(quads[i].uv[0].y, uvRect.w) << "the bottom edge maps the picture's bottom row";
                EXPECT_FLOAT_EQ(quads[i].uv[3].y, uvRect.w - c.border.y / pixels.y * (uvRect.w - uvRect.y));
            }
        }
        const float centre = c.fillCentre ? 0.0f : (c.xs[2] - c.xs[1]) * (c.ys[2] - c.ys[1]);
        EXPECT_NEAR(area, c.rect.width * c.rect.height - centre, 1e-3f) << "cells tile the rect";
    }
}

// The area and the area's centroid of the quads (fans of triangles 0-1-2 and 0-2-3), with the
// area signed so a quad wound the wrong way or twisted shows.
struct Coverage {
    float area = 0.0f;
    glm::vec2 centroid{0.0f};
};
Coverage Covered(const std::array<Quad2D, FillGeometry::MAX_QUADS>& quads, int count) {
    Coverage c;
    glm::vec2 moment(0.0f);
    for (int q = 0; q < count; ++q) {
        const auto& p = quads[q].position;
        for (auto [i, j] : {std::pair{1, 2}, std::pair{2, 3}}) {
            const glm::vec2 a = p[i] - p[0], b = p[j] - p[0];
            const float area = 0.5f * (a.x * b.y - a.y * b.x);
            c.area += area;
            moment += area * (p[0] + p[i] + p[j]) / 3.0f;
        }
    }
    if (c.area != 0.0f) c.centroid = moment / c.area;
    return c;
}

struct FillCase {
    const char* name;
    FillSettings settings;
    float fraction;      // of the rect covered
    glm::vec2 centroid;  // in the unit square, when anything is covered
};

TEST(FillGeometry, CoversTheAmountFromTheOriginForEveryMethod) {
    const ScreenRect rect{100, 200, 80, 40};
    const glm::vec4 uvRect{0.25f, 0.5f, 0.75f, 1.0f};
    using M = FillMethod;
    const FillCase cases[] = {
        {"horizontal 0", {M::Horizontal, 0, 0.0f, true}, 0.0f, {}},
        {"horizontal 0.5 from the left", {M::Horizontal, 0, 0.5f, true}, 0.5f, {0.25f, 0.5f}},
        {"horizontal 0.5 from the right", {M::Horizontal, 1, 0.5f, true}, 0.5f, {0.75f, 0.5f}},
        {"horizontal 1", {M::Horizontal, 0, 1.0f, true}, 1.0f, {0.5f, 0.5f}},
        {"vertical 0", {M::Vertical, 0, 0.0f, true}, 0.0f, {}},
        {"vertical 0.5 from the bottom", {M::Vertical, 0, 0.5f, true}, 0.5f, {0.5f, 0.25f}},
        {"vertical 0.5 from the top", {M::Vertical, 1, 0.5f, true}, 0.5f, {0.5f, 0.75f}},
        {"vertical 1", {M::Vertical, 1, 1.0f, true}, 1.0f, {0.5f, 0.5f}},
        {"radial 90 at 0", {M::Radial90, 0, 0.0f, true}, 0.0f, {}},
        // Clockwise about the bottom-left corner starts up the left edge.
        {"radial 90 0.5 clockwise", {M::Radial90, 0, 0.5f, true}, 0.5f, {1.0f / 3, 2.0f / 3}},
        {"radial 90 0.5 counter-clockwise", {M::Radial90, 0, 0.5f, false}, 0.5f, {2.0f / 3, 1.0f / 3}},
        {"radial 90 0.5 about the top-right", {M::Radial90, 2, 0.5f, true}, 0.5f, {2.0f / 3, 1.0f / 3}},
        {"radial 90 at 1", {M::Radial90, 3, 1.0f, false}, 1.0f, {0.5f, 0.5f}},
        {"radial 180 at 0", {M::Radial180, 0, 0.0f, true}, 0.0f, {}},
        {"radial 180 0.5 clockwise from the bottom", {M::Radial180, 0, 0.5f, true}, 0.5f, {0.25f, 0.5f}},
        {"radial 180 0.5 counter-clockwise from the left", {M::Radial180, 1, 0.5f, false}, 0.5f, {0.5f, 0.25f}},
        {"radial 180 at 1", {M::Radial180, 2, 1.0f, true}, 1.0f, {0.5f, 0.5f}},
        {"radial 360 at 0", {M::Radial360, 0, 0.0f, true}, 0.0f, {}},
        {"radial 360 0.5 clockwise from the bottom", {M::Radial360, 0, 0.5f, true}, 0.5f, {0.25f, 0.5f}},
        {"radial 360 0.5 counter-clockwise from the bottom", {M::Radial360, 0, 0.5f, false}, 0.5f, {0.75f, 0.5f}},
        {"radial 360 0.5 clockwise from the top", {M::Radial360, 2, 0.5f, true}, 0.5f, {0.75f, 0.5f}},
        {"radial 360 0.125 ends on a corner", {M::Radial360, 1, 0.125f, false}, 0.125f, {5.0f / 6, 2.0f / 3}},
        {"radial 360 at 1", {M::Radial360, 3, 1.0f, true}, 1.0f, {0.5f, 0.5f}},
        {"amount past 1 is clamped", {M::Radial360, 0, 7.0f, true}, 1.0f, {0.5f, 0.5f}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<Quad2D, FillGeometry::MAX_QUADS> quads;
        const int count = FillGeometry::Build(rect, uvRect, c.settings, quads);
        if (c.fraction == 0.0f) {
            EXPECT_EQ(count, 0);
            continue;
        }
        ASSERT_GT(count, 0);
        const Coverage covered = Covered(quads, count);
        EXPECT_NEAR(covered.area / (rect.width * rect.height), c.fraction, 1e-4f);
        const glm::vec2 unit((covered.centroid.x - rect.x) / rect.width, (covered.centroid.y - rect.y) / rect.height);
        EXPECT_NEAR(unit.x, c.centroid.x, 1e-3f);
        EXPECT_NEAR(unit.y, c.centroid.y, 1e-3f);
        // The picture is cut, not squeezed: every corner samples the texture where it sits.
        for (int q = 0; q < count; ++q) {
            for (int i = 0; i < 4; ++i) {
                const glm::vec2 p = quads[q].position[i], uv = quads[q].uv[i];
                EXPECT_GE(p.x, rect.Left() - 1e-3f);
                EXPECT_LE(p.x, rect.Right() + 1e-3f);
                EXPECT_GE(p.y, rect.Bottom() - 1e-3f);
                EXPECT_LE(p.y, rect.Top() + 1e-3f);
                EXPECT_NEAR(uv.x, uvRect.x + (p.x - rect.x) / rect.width * (uvRect.z - uvRect.x), 1e-5f);
                EXPECT_NEAR(uv.y, uvRect.w - (p.y - rect.y) / rect.height * (uvRect.w - uvRect.y), 1e-5f);
            }
        }
    }
}

TEST(FillGeometry, EmptyRectDrawsNothing) {
    std::array<Quad2D, FillGeometry::MAX_QUADS> quads;
    EXPECT_EQ(FillGeometry::Build({0, 0, 0, 10}, {0, 0, 1, 1}, {FillMethod::Radial360, 0, 1.0f, true}, quads), 0);
    EXPECT_EQ(FillGeometry::Build({0, 0, 10, 10}, {0, 0, 1, 1}, {FillMethod::Horizontal, 0, -1.0f, true}, quads), 0);
}

}  // namespace
}  // namespace engine
