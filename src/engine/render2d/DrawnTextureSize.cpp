#include "engine/render2d/DrawnTextureSize.h"

#include <algorithm>
#include <cmath>

#include "engine/render2d/Batch2D.h"

namespace engine {

namespace {

// The screen length of a whole unit of u and of v across a quad: the quad's edges from its
// first corner solved for the texture axes. Zero for a quad whose texture coordinates do not
// span an area (a flat colour run, a degenerate quad).
glm::vec2 UnitLengths(const Vertex2D* corners) {
    for (int other : {3, 2}) {
        const glm::vec2 e1 = corners[1].position - corners[0].position;
        const glm::vec2 e2 = corners[other].position - corners[0].position;
        const glm::vec2 t1 = corners[1].uv - corners[0].uv;
        const glm::vec2 t2 = corners[other].uv - corners[0].uv;
        const float det = t1.x * t2.y - t2.x * t1.y;
        if (std::abs(det) < 1e-9f) continue;
        // [dp/du dp/dv] = [e1 e2] * inverse([t1 t2]).
        const glm::vec2 du = (e1 * t2.y - e2 * t1.y) / det;
        const glm::vec2 dv = (e2 * t1.x - e1 * t2.x) / det;
        return {glm::length(du), glm::length(dv)};
    }
    return glm::vec2(0.0f);
}

}  // namespace

void DrawnTextureSize::Measure(const Batch2D& batch, const std::function<bool(TextureId2D)>& wanted,
                               std::unordered_map<TextureId2D, glm::vec2>& sizes) {
    const std::vector<Vertex2D>& vertices = batch.Vertices();
    for (const DrawBatch2D& run : batch.Batches()) {
        if (run.texture == WHITE_TEXTURE_2D || !wanted(run.texture)) continue;
        glm::vec2 largest(0.0f);
        for (std::uint32_t q = run.firstQuad; q < run.firstQuad + run.quadCount; ++q) {
            if (std::size_t(q) * 4 + 3 >= vertices.size()) break;
            largest = glm::max(largest, UnitLengths(&vertices[std::size_t(q) * 4]));
        }
        glm::vec2& size = sizes[run.texture];
        size = glm::max(size, largest);
    }
}

glm::ivec2 DrawnTextureSize::UploadSize(glm::ivec2 picture, glm::vec2 drawn) {
    glm::ivec2 size = picture;
    if (drawn.x <= 0.0f || drawn.y <= 0.0f) return size;  // not seen drawn: as it is
    while (size.x > 1 && size.y > 1 && float(size.x / 2) >= drawn.x && float(size.y / 2) >= drawn.y) size /= 2;
    return size;
}

}  // namespace engine
