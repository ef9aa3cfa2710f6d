#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {
class Texture;
}

namespace game {

// Stand-in block pictures until the real picture set ships: a bold shape in a strong colour on
// a clear ground, drawn from distance functions so the edges are smooth at any size. The block
// shader fills the clear ground with the tile's body colour.
class DemoPictures {
public:
    static constexpr int COUNT = 12;
    static constexpr int SIZE = 128;

    // Picture `index` (0..COUNT-1, wrapped).
    static std::shared_ptr<engine::Texture> Make(int index);
    // The colour the shape is filled with (0..1, opaque).
    static glm::vec4 ShapeColour(int index);
};

}  // namespace game
