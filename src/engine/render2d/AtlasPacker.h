#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {

// Places rectangles on a fixed-size page in shelves (rows as tall as the first rectangle put in
// them). Glyphs of one size are nearly the same height, which is what shelves suit: little is
// wasted and placing one costs a short scan.
class AtlasPacker {
public:
    // `padding` empty pixels keep neighbours apart so filtering never bleeds one into another.
    AtlasPacker(int width, int height, int padding = 1);

    // The top-left corner (x right, y down from the top row) of a free w x h area, or nothing
    // when the page has no room for it.
    std::optional<glm::ivec2> Insert(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Fraction of the page's area handed out.
    float Occupancy() const;

private:
    struct Shelf {
        int y;
        int height;
        int used;
    };

    int m_width;
    int m_height;
    int m_padding;
    int m_nextShelfY;
    long long m_usedArea = 0;
    std::vector<Shelf> m_shelves;
};

}  // namespace engine
