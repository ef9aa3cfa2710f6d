/*
 * Turns the mesh and sprite renderers of a frame into index lists over m_items, ordered for
 * drawing. Build resets the lists, filters and culls the renderers, and files each item: opaque
 * blocks into a batch, other opaque meshes into m_opaque, blended things into m_transparent.
 * HideTouchingFaces then marks covered faces and drops walled-in blocks from the batches, so it
 * has to follow the filing; Digest reads the flags it leaves. Since the lists hold positions in
 * m_items, items must not be moved or erased once filed.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/WordDigest.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Material.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// What a renderer without a material draws: plain white, lit.
const Material& DefaultMaterial() {
    // Static because draw items keep its address.
    static const Material material("", "Standard");
    return material;
}

}  // namespace

// Finds this frame's batch with the same mesh and picture size, or opens the next one; with
// instancing off the search is skipped and each call opens its own. Entries past m_batchCount are
// left from earlier frames and are reused for the capacity of their index vectors, hence the
// clear.
int RenderQueue::BatchFor(const Mesh* mesh, glm::ivec2 pictureSize, bool instancing) {
    if (instancing)
        for (int i = 0; i < m_batchCount; ++i)
            if (m_batches[size_t(i)].mesh == mesh && m_batches[size_t(i)].pictureSize == pictureSize) return i;
    if (m_batchCount == static_cast<int>(m_batches.size())) m_batches.emplace_back();
    BlockBatch& batch = m_batches[size_t(m_batchCount)];
    batch.mesh = mesh;
    batch.pictureSize = pictureSize;
    batch.opaque.clear();
    return m_batchCount++;
}

void RenderQueue::HideTouchingFaces() {
    // Cells are quantised to a sixteenth of a side, so lattices offset by half a side (stacked
    // layers) simply find no neighbours.
    constexpr float STEPS = 16.0f;
    // Moves signed cell numbers into 20 unsigned bits: -16 is stored as 524272. The test on abs(q)
    // below keeps the stored cells between 1 and 1048575, so their fields cannot run into each
    // other.
    constexpr std::int64_t BIAS = 1 << 19;
    auto pack = [](std::uint64_t lattice, const glm::ivec3& q) {
        return (lattice << 60) | (std::uint64_t(q.x + BIAS) << 40) | (std::uint64_t(q.y + BIAS) << 20) |
               std::uint64_t(q.z + BIAS);
    };
    m_lattices.clear();
    m_cells.clear();
    for (std::uint32_t i = 0; i < m_items.size(); ++i) {
        DrawItem& item = m_items[i];
        if (item.shader != ShaderKind::Block || item.transparent || !(*item.mesh)->isBox()) continue;
        const Mesh* mesh = item.mesh->get();
        const glm::mat3 linear(item.model);
        size_t lattice = 0;
        bool matched = false;
        for (; lattice < m_lattices.size(); ++lattice)
            if (m_lattices[lattice].mesh == mesh) {
                matched = true;
                break;
            }
        if (!matched) {
            // A sixteenth lattice would have index 15, whose largest key plus one wraps to 0, the
            // empty mark of the table. Blocks of further meshes simply keep all their faces.
            if (m_lattices.size() == 15) continue;  // the key has room for 15 lattices
            // A flat mesh has a side of zero; the floor keeps the division below finite.
            const glm::vec3 size = glm::max(mesh->bounds().size(), glm::vec3(1e-6f));
            const float det = glm::determinant(linear);
            // A model squashed flat has no usable inverse. It founds no lattice, so a later block
            // of the same mesh still can.
            if (std::fabs(det) < 1e-12f) continue;
            // Cell coordinates: the offset in the mesh's axes, in side lengths.
            const glm::mat3 toLocal = glm::inverse(linear);
            // Dividing each column componentwise scales the rows, so the x of a result counts
            // sides along the mesh's own x axis.
            const glm::mat3 toCells(toLocal[0] / size, toLocal[1] / size, toLocal[2] / size);
            m_lattices.push_back({mesh, linear, toCells});
        }
        const Lattice& l = m_lattices[lattice];
        bool same = true;
        for (int c = 0; c < 3 && same; ++c) {
            // The tolerance follows the axis length: a column of length 2 may differ by 0.0002 in
            // each component from the block that founded the lattice.
            const float tolerance = 1e-4f * glm::length(l.linear[c]);
            same = glm::all(glm::lessThanEqual(glm::abs(linear[c] - l.linear[c]), glm::vec3(tolerance)));
        }
        if (!same) continue;  // turned or scaled apart from the rest: a shaking block
        // For unrotated blocks of side 1, x = 2.5 gives q.x = 40 and the neighbour at 3.5 gives
        // 56: touching blocks lie 16 steps apart.
        const glm::vec3 cell = l.toCells * glm::vec3(item.model[3]);
        const glm::ivec3 q(glm::round(cell * STEPS));
        if (glm::any(glm::greaterThanEqual(glm::abs(q), glm::ivec3(BIAS)))) continue;
        m_cells.push_back({pack(lattice, q), i});
    }
    if (m_cells.size() < 2) return;
    // An open-addressing set of the occupied cells, in storage kept from frame to frame.
    size_t capacity = 16;
    while (capacity < m_cells.size() * 2) capacity *= 2;
    // At least half the slots stay empty, so a probe for an absent key meets a 0 and ends; 20
    // cells get 64 slots. The power of two lets a mask wrap the index.
    m_table.assign(capacity, 0);
    const size_t mask = capacity - 1;
    auto slot = [mask](std::uint64_t key) {
        // The low bits of a product depend only on the low bits of its factors, here mostly z.
        // Folding the high bits down first and taking the result from bit 17 up brings x and y
        // into the slot too.
        key ^= key >> 31;
        key *= 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(key >> 17) & mask;
    };
    // Stored as key + 1 so that 0 marks an empty slot.
    for (const Cell& cell : m_cells) {
        size_t i = slot(cell.key);
        while (m_table[i] != 0 && m_table[i] != cell.key + 1) i = (i + 1) & mask;
        // Two blocks in the same cell share one slot, though each keeps its own entry in m_cells
        // and gets its own flags.
        m_table[i] = cell.key + 1;
    }
    const int step = static_cast<int>(STEPS);
    auto occupied = [&](std::uint64_t lattice, const glm::ivec3& q) {
        const std::uint64_t key = pack(lattice, q) + 1;
        for (size_t i = slot(key - 1);; i = (i + 1) & mask) {
            if (m_table[i] == key) return true;
            if (m_table[i] == 0) return false;
        }
    };
    constexpr std::uint8_t ALL_FACES = 0x3F;
    for (const Cell& cell : m_cells) {
        const std::uint64_t lattice = cell.key >> 60;
        // Undoes pack: each 20-bit field is masked out and the bias taken off again.
        const glm::ivec3 q(int(std::int64_t((cell.key >> 40) & 0xFFFFF) - BIAS),
                           int(std::int64_t((cell.key >> 20) & 0xFFFFF) - BIAS), int(std::int64_t(cell.key & 0xFFFFF) - BIAS));
        std::uint8_t hidden = 0;
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                glm::ivec3 offset(0);
                offset[axis] = side ? step : -step;
                // Axis 1 with side 1 sets bit 3, the +y face.
                if (occupied(lattice, q + offset)) hidden |= std::uint8_t(1u << (axis * 2 + side));
            }
        DrawItem& item = m_items[cell.item];
        item.hiddenFaces = hidden;
        if (hidden != ALL_FACES) continue;
        // Faces alone are not enough: the grooves along the edges and at the corners close only
        // when the diagonal neighbours are there too.
        bool walled = true;
        // A sum above 1 picks the 20 edge and corner neighbours; the six across the faces are
        // already known from hidden.
        for (int dz = -1; dz <= 1 && walled; ++dz)
            for (int dy = -1; dy <= 1 && walled; ++dy)
                for (int dx = -1; dx <= 1 && walled; ++dx)
                    if (std::abs(dx) + std::abs(dy) + std::abs(dz) > 1)
                        walled = occupied(lattice, q + glm::ivec3(dx, dy, dz) * step);
        item.enclosed = walled;
    }
    // Leave the walled-in blocks out of their batches.
    for (int b = 0; b < m_batchCount; ++b) {
        auto& list = m_batches[size_t(b)].opaque;
        const size_t before = list.size();
        // Only the index leaves the batch. The item stays in m_items, so the positions held by the
        // other lists remain right.
        list.erase(std::remove_if(list.begin(), list.end(), [this](std::uint32_t i) { return m_items[i].enclosed; }),
                   list.end());
        m_enclosed += static_cast<int>(before - list.size());
    }
}

void RenderQueue::Build(const RenderView& view, const std::vector<MeshRenderer*>& meshes,
                        const std::vector<SpriteRenderer*>& sprites, const Options& options) {
    m_view = view;
    m_frustum = Frustum(view.viewProjection());
    m_items.clear();
    m_opaque.clear();
    m_transparent.clear();
    m_batchCount = 0;
    m_culled = 0;
    m_enclosed = 0;

    for (const MeshRenderer* renderer : meshes) {
        if (!renderer || !renderer->isActiveAndEnabled()) continue;
        const MeshFilter* filter = renderer->meshFilter();
        if (!filter || !filter->sharedMesh() || filter->sharedMesh()->triangleCount() == 0) continue;
        const Material& material = renderer->sharedMaterial() ? *renderer->sharedMaterial() : DefaultMaterial();
        const float alpha = material.color().a;
        if (alpha <= 0.0f) continue;
        const Mesh& mesh = *filter->sharedMesh();
        const glm::mat4& model = renderer->transform()->localToWorldMatrix();
        const Bounds box = mesh.bounds().Transformed(model);
        if (options.frustumCulling && !m_frustum.Intersects(box)) {
            ++m_culled;
            continue;
        }
        DrawItem item;
        item.kind = DrawItem::Kind::Mesh;
        item.shader = ResolveShaderKind(material.shader());
        // SpritesDefault goes to the blended list even at alpha 1.
        item.transparent = alpha < 1.0f || item.shader == ShaderKind::SpritesDefault;
        item.depth = view.Depth(box.center);
        item.model = model;
        item.meshRenderer = renderer;
        // Points at the filter's own shared_ptr without taking a share, so the filter must outlive
        // the use of this list.
        item.mesh = &filter->sharedMesh();
        item.material = &material;
        const auto index = static_cast<std::uint32_t>(m_items.size());
        if (item.shader == ShaderKind::Block) {
            const Texture* picture = material.mainTexture().get();
            const glm::ivec2 size = picture ? glm::ivec2(picture->width(), picture->height()) : glm::ivec2(0);
            // Transparent blocks get a batch index as well, so a batch can end up with an empty
            // opaque list.
            item.batch = BatchFor(&mesh, size, options.instancing);
            if (!item.transparent) m_batches[size_t(item.batch)].opaque.push_back(index);
        } else if (!item.transparent) {
            m_opaque.push_back(index);
        }
        if (item.transparent) m_transparent.push_back(index);
        m_items.push_back(item);
    }

    for (const SpriteRenderer* renderer : sprites) {
        if (!renderer || !renderer->isActiveAndEnabled() || !renderer->sprite() || !renderer->sprite()->texture())
            continue;
        if (renderer->color().a <= 0.0f) continue;
        const Bounds box = renderer->bounds();
        if (options.frustumCulling && !m_frustum.Intersects(box)) {
            ++m_culled;
            continue;
        }
        DrawItem item;
        item.kind = DrawItem::Kind::Sprite;
        item.shader = ShaderKind::SpritesDefault;
        item.transparent = true;
        item.sortingOrder = renderer->sortingOrder();
        item.depth = view.Depth(box.center);
        item.model = renderer->transform()->localToWorldMatrix();
        item.sprite = renderer;
        m_transparent.push_back(static_cast<std::uint32_t>(m_items.size()));
        m_items.push_back(item);
    }

    // Goes before the sorts, which then have no enclosed blocks to order.
    if (options.hideTouchingFaces) HideTouchingFaces();

    const auto& items = m_items;
    auto nearFirst = [&items](std::uint32_t a, std::uint32_t b) {
        if (items[a].depth != items[b].depth) return items[a].depth < items[b].depth;
        // std::sort is not stable; falling back to the index gives equal depths a fixed order.
        return a < b;
    };
    if (options.sortOpaque) {
        std::sort(m_opaque.begin(), m_opaque.end(), nearFirst);
        for (int i = 0; i < m_batchCount; ++i) {
            auto& list = m_batches[size_t(i)].opaque;
            std::sort(list.begin(), list.end(), nearFirst);
        }
    }
    // Blending needs the far things painted first whatever the options say.
    std::sort(m_transparent.begin(), m_transparent.end(), [&items](std::uint32_t a, std::uint32_t b) {
        // sortingOrder outranks depth: a near sprite of order 0 is painted before a far one of
        // order 1. Meshes keep the default 0.
        if (items[a].sortingOrder != items[b].sortingOrder) return items[a].sortingOrder < items[b].sortingOrder;
        if (items[a].depth != items[b].depth) return items[a].depth > items[b].depth;
        return a < b;
    });
}

// Walks the items in filing order, so the same items filed in another order are fed differently.
// Addresses go in beside versions and revisions, which makes the value comparable within one run
// only. An item's depth and batch are not fed.
std::uint64_t RenderQueue::Digest() const {
    WordDigest digest;
    digest.Floats(&m_view.view[0][0], 16);
    digest.Floats(&m_view.projection[0][0], 16);
    digest.Floats(&m_view.eye.x, 3);
    digest.Word(m_items.size());
    for (const DrawItem& item : m_items) {
        // Each field has its own bits: faces from 0, enclosed at 16, transparent at 24, shader
        // from 32, kind from 40.
        digest.Word((std::uint64_t(item.kind) << 40) | (std::uint64_t(item.shader) << 32) | (std::uint64_t(item.transparent) << 24) |
            (std::uint64_t(item.enclosed) << 16) | std::uint64_t(item.hiddenFaces));
        // Going through uint32_t stops sign extension: -1 becomes 0xFFFFFFFF.
        digest.Word(std::uint64_t(std::uint32_t(item.sortingOrder)));
        digest.Floats(&item.model[0][0], 16);
        if (item.mesh && *item.mesh) {
            digest.Pointer(item.mesh->get());
            digest.Word((*item.mesh)->version());
        }
        if (item.material) {
            digest.Pointer(item.material);
            digest.Word(item.material->revision());
        }
        if (const SpriteRenderer* sprite = item.sprite) {
            digest.Pointer(sprite->sprite().get());
            digest.Pointer(sprite->sprite() ? sprite->sprite()->texture().get() : nullptr);
            const glm::vec4 color = sprite->color();
            digest.Floats(&color.x, 4);
            digest.Word((std::uint64_t(sprite->flipX()) << 1) | std::uint64_t(sprite->flipY()));
        }
    }
    return digest.value;
}

}  // namespace engine
