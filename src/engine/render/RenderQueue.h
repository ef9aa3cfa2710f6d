#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Frustum.h"
#include "engine/render/RenderView.h"
#include "engine/render/ShaderKind.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;
class SpriteRenderer;

// One thing to draw this frame, as seen by one camera.
struct DrawItem {
    enum class Kind : std::uint8_t { Mesh, Sprite };
    Kind kind = Kind::Mesh;
    ShaderKind shader = ShaderKind::Standard;
    bool transparent = false;
    int sortingOrder = 0;
    float depth = 0.0f;  // along the view direction, from the eye
    int batch = -1;      // index of the block batch the item belongs to, -1 for none
    // Block faces pressed against an identical opaque neighbour, never visible: bit 0 -x, 1 +x,
    // 2 -y, 3 +y, 4 -z, 5 +z in the mesh's own axes.
    std::uint8_t hiddenFaces = 0;
    // Walled in on all 26 sides by such neighbours: nothing of it can show, it is not drawn.
    bool enclosed = false;
    glm::mat4 model{1.0f};
    const MeshRenderer* meshRenderer = nullptr;
    const std::shared_ptr<Mesh>* mesh = nullptr;  // the MeshFilter's, alive for the frame
    const Material* material = nullptr;
    const SpriteRenderer* sprite = nullptr;
};

// Block-shader renderers that share a mesh and a picture size: one instanced draw of the
// opaque ones (pictures in one texture array), and the key transparent runs are grouped by.
struct BlockBatch {
    const Mesh* mesh = nullptr;
    glm::ivec2 pictureSize{0};        // (0, 0): no picture, the plain tile body
    std::vector<std::uint32_t> opaque;  // item indices, front to back
};

// The draw list of one camera, built on the CPU without any GL, so what gets drawn and in which
// order can be tested on a headless engine. Built every frame into the same storage, so a steady
// scene costs no allocations.
//   opaque()       non-block opaque items, front to back (the depth test rejects hidden pixels
//                  before they are shaded)
//   batches()      block batches, each with its opaque instances front to back
//   transparent()  everything blended (main alpha below 1, sprites), after the opaque pass:
//                  by sortingOrder, then back to front
class RenderQueue {
public:
    struct Options {
        bool sortOpaque = true;
        bool frustumCulling = true;
        // Off: every block is a batch of its own (one draw each), for comparison.
        bool instancing = true;
        // Skip the faces of box meshes that touch an identical neighbour (same mesh, same
        // rotation and scale, exactly one side apart), and boxes walled in on all 26 sides, so a
        // dense board costs its surface only.
        bool hideTouchingFaces = true;
    };

    void Build(const RenderView& view, const std::vector<MeshRenderer*>& meshes,
               const std::vector<SpriteRenderer*>& sprites, const Options& options);

    const std::vector<DrawItem>& items() const { return m_items; }
    const std::vector<std::uint32_t>& opaque() const { return m_opaque; }
    const BlockBatch* batches() const { return m_batches.data(); }
    int batchCount() const { return m_batchCount; }
    const BlockBatch& batch(int index) const { return m_batches[static_cast<size_t>(index)]; }
    const std::vector<std::uint32_t>& transparent() const { return m_transparent; }
    // Renderers that would draw but lie outside the view.
    int culled() const { return m_culled; }
    // Blocks left out because neighbours wall them in on every side.
    int enclosed() const { return m_enclosed; }
    const RenderView& view() const { return m_view; }
    // A digest of everything the list puts on the screen: the view, and for each item what it
    // draws (mesh and its version, material and its revision, sprite), where, and how. Two
    // lists with equal digests draw the same picture; a picture kept from one is good for the
    // other. Pixels of a texture rewritten in place are not in it.
    std::uint64_t Digest() const;

private:
    // Items of one box mesh that share one rotation and scale, on a lattice of its side length.
    struct Lattice {
        const Mesh* mesh;
        glm::mat3 linear;
        glm::mat3 toCells;  // world offset -> lattice cells
    };
    struct Cell {
        std::uint64_t key;  // lattice index and quantised cell position
        std::uint32_t item;
    };

    int BatchFor(const Mesh* mesh, glm::ivec2 pictureSize, bool instancing);
    void HideTouchingFaces();

    RenderView m_view;
    Frustum m_frustum;
    std::vector<DrawItem> m_items;
    std::vector<std::uint32_t> m_opaque;
    std::vector<std::uint32_t> m_transparent;
    std::vector<BlockBatch> m_batches;  // the first m_batchCount are this frame's
    std::vector<Lattice> m_lattices;
    std::vector<Cell> m_cells;
    std::vector<std::uint64_t> m_table;
    int m_batchCount = 0;
    int m_culled = 0;
    int m_enclosed = 0;
};

}  // namespace engine
