#include "engine/render/gl/BlockPictureArrays.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/res/Texture.h"

namespace engine {
namespace {

constexpr int FIRST_CAPACITY = 8;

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

BlockPictureArrays::Group* BlockPictureArrays::FindGroup(glm::ivec2 size) {
    for (auto& group : m_groups)
        if (group->size == size) return group.get();
    return nullptr;
}

BlockPictureArrays::Group* BlockPictureArrays::GroupFor(glm::ivec2 size, int capacity, float drawn) {
    if (Group* found = FindGroup(size)) return found;
    auto group = std::make_unique<Group>();
    group->size = size;
    const glm::ivec2 layerSize = drawn > 0.0f ? LayerSizeFor(size, drawn) : size;
    // Exactly the pictures a board asks for; a picture first met while drawing starts a few more.
    group->array = GlTextureArray::Create(layerSize.x, layerSize.y,
                                          std::min(capacity > 0 ? capacity : FIRST_CAPACITY, m_maxLayers), PictureOptions());
    if (!group->array) return nullptr;
    ++m_arraysMade;
    group->slots.resize(static_cast<size_t>(group->array->layers()));
    m_groups.push_back(std::move(group));
    return m_groups.back().get();
}

bool BlockPictureArrays::Holds(const std::shared_ptr<Texture>& picture) const {
    if (!picture) return false;
    for (const auto& group : m_groups) {
        if (group->size != glm::ivec2(picture->width(), picture->height())) continue;
        auto it = group->layers.find(picture.get());
        return it != group->layers.end() && it->second < int(group->slots.size()) &&
               SameOwner(group->slots[static_cast<size_t>(it->second)].picture, picture);
    }
    return false;
}

int BlockPictureArrays::LayerOf(const std::shared_ptr<Texture>& picture) {
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return -1;
    Group* group = GroupFor({picture->width(), picture->height()});
    if (!group) return -1;
    auto it = group->layers.find(picture.get());
    if (it != group->layers.end() && it->second < int(group->slots.size())) {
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

void BlockPictureArrays::Reserve(const std::vector<const std::shared_ptr<Texture>*>& pictures, float drawn) {
    // New pictures by size; a frame rarely has more than one or two sizes.
    std::vector<std::pair<glm::ivec2, int>> wanted;
    for (const std::shared_ptr<Texture>* entry : pictures) {
        const std::shared_ptr<Texture>& picture = *entry;
        if (!picture || picture->width() <= 0 || picture->height() <= 0) continue;
        const glm::ivec2 size(picture->width(), picture->height());
        if (Group* group = FindGroup(size)) {
            auto it = group->layers.find(picture.get());
            if (it != group->layers.end() && it->second < int(group->slots.size()) &&
                SameOwner(group->slots[static_cast<size_t>(it->second)].picture, picture))
                continue;
        }
        auto slot = std::find_if(wanted.begin(), wanted.end(), [&](const auto& w) { return w.first == size; });
        if (slot == wanted.end())
            wanted.emplace_back(size, 1);
        else
            ++slot->second;
    }
    for (const auto& [size, count] : wanted) {
        Group* group = FindGroup(size);
        if (!group) {
            GroupFor(size, count, drawn);
            continue;
        }
        int live = 0;
        for (const Slot& slot : group->slots) live += slot.picture.expired() ? 0 : 1;
        if (int(group->slots.size()) - live < count) Grow(*group, live + count);
    }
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
        // Half as many again rather than twice: a software rasteriser keeps every layer in main
        // memory, and a full set of pictures would otherwise leave a third of the array empty.
        const int current = static_cast<int>(group.slots.size());
        if (pass == 0 && !Grow(group, current + current / 2)) break;
    }
    if (!m_warnedFull) {
        m_warnedFull = true;
        Log::Warning("Renderer: more than " + std::to_string(group.slots.size()) + " block pictures of " +
                     std::to_string(group.size.x) + " x " + std::to_string(group.size.y) +
                     "; the rest draw without a picture");
    }
    return -1;
}

bool BlockPictureArrays::Grow(Group& group, int layers) {
    const int current = static_cast<int>(group.slots.size());
    layers = std::min(layers, m_maxLayers);
    if (layers <= current) return false;
    // The layers move over inside the driver: their pictures dropped their decoded copies once
    // uploaded, and making their mip levels again is what made a growing array stutter.
    std::unique_ptr<GlTextureArray> grown =
        GlTextureArray::Create(group.array ? group.array->width() : group.size.x,
                               group.array ? group.array->height() : group.size.y, layers, PictureOptions());
    if (!grown) return false;
    ++m_arraysMade;
    if (group.array && !grown->CopyLayersFrom(*group.array, std::min(current, group.array->layers()))) {
        // Cannot happen with arrays made alike; should it, the pictures go up again from their files.
        group.array = std::move(grown);
        for (int i = 0; i < current; ++i)
            if (auto picture = group.slots[static_cast<size_t>(i)].picture.lock()) Upload(group, i, *picture);
    } else {
        group.array = std::move(grown);
    }
    group.slots.resize(static_cast<size_t>(group.array->layers()));
    return true;
}

void BlockPictureArrays::Upload(Group& group, int layer, const Texture& picture) {
    if (!group.array) return;
    group.array->SetLayer(layer, picture);
    picture.ReleasePixels();
    ++m_uploads;
}

void BlockPictureArrays::Prepare(const std::vector<std::shared_ptr<Texture>>& pictures, float drawn) {
    // A new board is seen afresh, and settles to its own size. Until then it keeps the layers
    // the last board was drawn at: bringing them back to full size here would decode every live
    // picture again inside the frame that builds the board (or readies its pictures). Blocks
    // drawn larger than the layers hold bring them up at the end of the first frame that does.
    m_seenDrawn = 0.0f;
    m_seenFrames = 0;
    m_toldDrawn = drawn;
    std::vector<const std::shared_ptr<Texture>*> entries;
    entries.reserve(pictures.size());
    for (const auto& picture : pictures) entries.push_back(&picture);
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->get() < b->get(); });
    entries.erase(std::unique(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->get() == b->get(); }),
                  entries.end());
    Reserve(entries, drawn);
    // Arrays kept from a board of smaller blocks come up to this one's size now, rather than in
    // the middle of its fly-in; those of larger blocks wait to settle, the old board may still show.
    if (drawn > 0.0f)
        for (const auto* picture : entries)
            if (Group* group = FindGroup({(*picture)->width(), (*picture)->height()}); group && group->array) {
                const glm::ivec2 wanted = LayerSizeFor(group->size, drawn);
                if (std::max(wanted.x, wanted.y) > std::max(group->array->width(), group->array->height()))
                    Resize(*group, wanted);
            }
    for (const auto* picture : entries) LayerOf(*picture);
}

void BlockPictureArrays::Bind(glm::ivec2 size, int unit) {
    for (auto& group : m_groups)
        if (group->size == size && group->array) {
            group->array->Bind(unit);
            return;
        }
    if (m_empty) m_empty->Bind(unit);
}

glm::ivec2 BlockPictureArrays::LayerSizeFor(glm::ivec2 picture, float drawn) {
    glm::ivec2 size = picture;
    while (size.x > 1 && size.y > 1 && float(std::max(size.x, size.y) / 2) >= drawn) size /= 2;
    return size;
}

int BlockPictureArrays::layerCount() const {
    int layers = 0;
    for (const auto& group : m_groups) layers += group->array ? group->array->layers() : 0;
    return layers;
}

int BlockPictureArrays::largestLayerSide() const {
    int side = 0;
    for (const auto& group : m_groups)
        if (group->array) side = std::max({side, group->array->width(), group->array->height()});
    return side;
}

void BlockPictureArrays::NoteDrawn(float pixels) { m_frameDrawn = std::max(m_frameDrawn, pixels); }

void BlockPictureArrays::EndFrame() {
    const float drawn = m_frameDrawn;
    m_frameDrawn = 0.0f;
    if (drawn <= 0.0f) return;
    m_seenDrawn = std::max(m_seenDrawn, drawn);
    const bool settled = m_seenFrames < SETTLE_FRAMES && ++m_seenFrames == SETTLE_FRAMES;
    for (auto& group : m_groups) {
        if (!group->array) continue;
        const glm::ivec2 current(group->array->width(), group->array->height());
        const int side = std::max(current.x, current.y);
        const glm::ivec2 wanted = LayerSizeFor(group->size, drawn);
        if (side < std::max(group->size.x, group->size.y) && std::max(wanted.x, wanted.y) > side) {
            Resize(*group, wanted);
        } else if (settled) {
            // Never below what the board said it will be drawn at: the board that asked may not
            // be the one on screen yet, and its blocks would bring the layers straight back up.
            const glm::ivec2 fitted = LayerSizeFor(group->size, std::max(m_seenDrawn, m_toldDrawn));
            if (std::max(fitted.x, fitted.y) < side) Resize(*group, fitted);
        }
    }
}

void BlockPictureArrays::Resize(Group& group, glm::ivec2 layerSize) {
    const int layers = group.array->layers();
    std::unique_ptr<GlTextureArray> resized = GlTextureArray::Create(layerSize.x, layerSize.y, layers, PictureOptions());
    if (!resized) return;
    ++m_arraysMade;
    int firstLevel = 0;
    while (std::max(1, group.array->width() >> firstLevel) > layerSize.x) ++firstLevel;
    const bool smaller = layerSize.x <= group.array->width() && layerSize.y <= group.array->height();
    if (smaller && resized->CopyLevelsFrom(*group.array, firstLevel, layers)) {
        group.array = std::move(resized);
        return;
    }
    // Larger layers than the array holds: the pictures go up again from their files.
    group.array = std::move(resized);
    for (int i = 0; i < layers; ++i)
        if (auto picture = group.slots[static_cast<size_t>(i)].picture.lock()) Upload(group, i, *picture);
}

}  // namespace engine
