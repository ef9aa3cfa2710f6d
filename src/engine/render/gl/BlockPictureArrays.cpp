#include "engine/render/gl/BlockPictureArrays.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/res/Texture.h"

namespace engine {
namespace {

constexpr int FIRST_CAPACITY = 32;

bool SameOwner(const std::weak_ptr<Texture>& a, const std::shared_ptr<Texture>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

GlTextureOptions PictureOptions() {
    GlTextureOptions options;
    options.mipmaps = true;
    options.filter = TextureFilter::Linear;
    options.wrap = TextureWrap::Clamp;
    return options;
}

}  // namespace

BlockPictureArrays::BlockPictureArrays() {
    m_maxLayers = std::max(1, GlTextureArray::MaxLayers());
    GlTextureOptions options;
    options.mipmaps = false;
    m_empty = GlTextureArray::Create(1, 1, 1, options);
    const std::uint8_t clear[4] = {0, 0, 0, 0};
    if (m_empty) m_empty->SetLayer(0, clear, 1, 1);
}

BlockPictureArrays::~BlockPictureArrays() = default;

BlockPictureArrays::Group* BlockPictureArrays::GroupFor(glm::ivec2 size) {
    for (auto& group : m_groups)
        if (group->size == size) return group.get();
    auto group = std::make_unique<Group>();
    group->size = size;
    group->array = GlTextureArray::Create(size.x, size.y, std::min(FIRST_CAPACITY, m_maxLayers), PictureOptions());
    if (!group->array) return nullptr;
    group->slots.resize(static_cast<size_t>(group->array->layers()));
    m_groups.push_back(std::move(group));
    return m_groups.back().get();
}

int BlockPictureArrays::LayerOf(const std::shared_ptr<Texture>& picture) {
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return -1;
    Group* group = GroupFor({picture->width(), picture->height()});
    if (!group) return -1;
    auto it = group->layers.find(picture.get());
    if (it != group->layers.end()) {
        Slot& slot = group->slots[static_cast<size_t>(it->second)];
        if (SameOwner(slot.picture, picture)) return it->second;
        // A new picture at the address of one that died: the layer is its now.
        slot.picture = picture;
        Upload(*group, it->second, *picture);
        return it->second;
    }
    const int layer = FreeSlot(*group);
    if (layer < 0) return -1;
    group->slots[static_cast<size_t>(layer)].picture = picture;
    group->layers[picture.get()] = layer;
    Upload(*group, layer, *picture);
    return layer;
}

int BlockPictureArrays::FreeSlot(Group& group) {
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < group.slots.size(); ++i)
            if (group.slots[i].picture.expired()) {
                // Forget whoever held the layer before.
                for (auto it = group.layers.begin(); it != group.layers.end(); ++it)
                    if (it->second == static_cast<int>(i)) {
                        group.layers.erase(it);
                        break;
                    }
                return static_cast<int>(i);
            }
        if (pass == 0 && !Grow(group)) break;
    }
    if (!m_warnedFull) {
        m_warnedFull = true;
        Log::Warning("Renderer: more than " + std::to_string(group.slots.size()) + " block pictures of " +
                     std::to_string(group.size.x) + " x " + std::to_string(group.size.y) +
                     "; the rest draw without a picture");
    }
    return -1;
}

bool BlockPictureArrays::Grow(Group& group) {
    const int current = static_cast<int>(group.slots.size());
    if (current >= m_maxLayers) return false;
    // Half as many again rather than twice: a software rasteriser keeps every layer in main
    // memory, and a full set of pictures would otherwise leave a third of the array empty.
    auto bigger = GlTextureArray::Create(group.size.x, group.size.y, std::min(current + current / 2, m_maxLayers),
                                         PictureOptions());
    if (!bigger) return false;
    group.array = std::move(bigger);
    group.slots.resize(static_cast<size_t>(group.array->layers()));
    for (int i = 0; i < current; ++i)
        if (auto picture = group.slots[static_cast<size_t>(i)].picture.lock()) Upload(group, i, *picture);
    return true;
}

void BlockPictureArrays::Upload(Group& group, int layer, const Texture& picture) {
    group.array->SetLayer(layer, picture);
    ++m_uploads;
}

void BlockPictureArrays::Bind(glm::ivec2 size, int unit) {
    for (auto& group : m_groups)
        if (group->size == size) {
            group->array->Bind(unit);
            return;
        }
    if (m_empty) m_empty->Bind(unit);
}

}  // namespace engine
