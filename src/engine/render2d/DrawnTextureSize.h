#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <unordered_map>

#include "engine/render2d/TextureTable2D.h"

namespace engine {

class Batch2D;

// How large the interface draws its pictures, so none goes to the GPU larger than it is seen.
class DrawnTextureSize {
public:
    // Widens `sizes` to the largest size, in pixels, each texture `wanted` picks is drawn at by
    // the batch: for every quad, how long one whole texture width and height are on screen.
    static void Measure(const Batch2D& batch, const std::function<bool(TextureId2D)>& wanted,
                        std::unordered_map<TextureId2D, glm::vec2>& sizes);
    // A picture's size halved while the half is still at least as large as it is drawn, on
    // both sides, so it is never magnified where it was not before; its own size when it was
    // not seen drawn.
    static glm::ivec2 UploadSize(glm::ivec2 picture, glm::vec2 drawn);
};

}  // namespace engine
