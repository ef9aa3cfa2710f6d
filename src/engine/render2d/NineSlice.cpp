/*
 * Cuts a rect and its texture area along four lines each way and pairs the resulting cells into
 * quads. Screen cuts use the scaled and fitted borders, texture cuts the unscaled ones, and that
 * difference is what stretches or shrinks the frame.
 */
#include "engine/render2d/NineSlice.h"

#include <algorithm>

namespace engine {

namespace {

// Scales a pair of opposite borders down until they fit in `size`.
void FitBorders(float size, float& first, float& second) {
    // Borders of 20 and 40 in a size of 30 get k = 0.5 and become 10 and 20. The zero check also
    // keeps the division below valid.
    const float both = first + second;
    if (both <= size || both <= 0.0f) return;
    const float k = std::max(0.0f, size) / both;
    first *= k;
    second *= k;
}

}  // namespace

int NineSlice::Build(const ScreenRect& rect, glm::vec4 uvRect, glm::vec2 pixels, glm::vec4 border,
                     std::array<Quad2D, MAX_QUADS>& out, float borderScale, bool fillCentre) {
    if (rect.IsEmpty()) return 0;
    border = glm::max(border, glm::vec4(0.0f));
    borderScale = std::max(0.0f, borderScale);
    float left = border.x * borderScale, bottom = border.y * borderScale;
    float right = border.z * borderScale, top = border.w * borderScale;
    FitBorders(rect.width, left, right);
    FitBorders(rect.height, bottom, top);

    const float xs[4] = {rect.Left(), rect.Left() + left, rect.Right() - right, rect.Right()};
    const float ys[4] = {rect.Bottom(), rect.Bottom() + bottom, rect.Top() - top, rect.Top()};
    // The texture keeps the sprite's own borders whatever happens on screen.
    const float du = pixels.x > 0.0f ? (uvRect.z - uvRect.x) / pixels.x : 0.0f;
    // One texture pixel in v. With v from 0 to 1 over 32 pixels, a border of 8 cuts 0.25 in from
    // its edge.
    const float dv = pixels.y > 0.0f ? (uvRect.w - uvRect.y) / pixels.y : 0.0f;
    const float us[4] = {uvRect.x, uvRect.x + border.x * du, uvRect.z - border.z * du, uvRect.z};
    // Rows go up the screen and down the texture.
    const float vs[4] = {uvRect.w, uvRect.w - border.y * dv, uvRect.y + border.w * dv, uvRect.y};

    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCentre) continue;
            const ScreenRect cell = ScreenRect::FromCorners({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]});
            if (cell.IsEmpty()) continue;
            // vs falls as rows rise, so the row's upper line, vs[row + 1], is the vMin that
            // FromRect puts on the top edge.
            out[count++] = Quad2D::FromRect(cell, {us[col], vs[row + 1], us[col + 1], vs[row]});
        }
    }
    return count;
}

}  // namespace engine
