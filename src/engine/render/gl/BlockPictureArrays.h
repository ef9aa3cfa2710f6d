#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlTextureArray.h"

namespace engine {

class Texture;

// The block pictures on the GPU: one texture array per picture size, one layer per distinct
// picture, uploaded once (at Prepare, or else the first time the picture is drawn) and kept while
// the picture lives; the picture's decoded copy is dropped once uploaded. A layer whose picture
// has gone is reused; a full array grows, its layers copied over inside the driver. An array is
// made for as many pictures as the board shows, not more.
//
// Layers start at the size the caller says the pictures will be drawn at (their own size when
// it cannot tell). Once a board has been drawn for a while, an array
// whose pictures are shown much smaller than that drops its largest mip levels (copied down
// inside the driver, nothing decoded again): the levels kept are the ones the blocks were
// sampled from, so they look the same. Should blocks later be drawn larger than the layers
// hold (a larger window, a board of bigger blocks), the array goes back up to the size they
// need, its pictures decoded again from their files.
// Needs a current GL context for its whole life.
class BlockPictureArrays {
public:
    BlockPictureArrays();
    ~BlockPictureArrays();
    BlockPictureArrays(const BlockPictureArrays&) = delete;
    BlockPictureArrays& operator=(const BlockPictureArrays&) = delete;

    // The layer holding the picture in the array of its size; -1 (plain body) for none or when
    // the driver's layer limit is reached (logged once).
    int LayerOf(const std::shared_ptr<Texture>& picture);
    // Makes room at once for the pictures a frame is about to draw, so an array that needs many
    // new layers is made once at the size it needs rather than grown step by step, each step a
    // full copy that a software rasteriser holds in main memory beside the old one. Each picture
    // once.
    // An array made here starts with layers for pictures drawn at most `drawn` pixels wide
    // (full size for 0).
    void Reserve(const std::vector<const std::shared_ptr<Texture>*>& pictures, float drawn = 0.0f);
    // Uploads the pictures a board will show, all at once and each once, into arrays made
    // (or grown) once to hold them beside the live ones; duplicates and nulls are passed over.
    // `drawn` is the largest side, in pixels, the board's blocks will be drawn at (0: not
    // known): an array made for them starts at the layers that side samples from, so a board
    // never holds its pictures at full size only to drop most of it once it has settled; an
    // array kept at a smaller size comes up to that side at once.
    void Prepare(const std::vector<std::shared_ptr<Texture>>& pictures, float drawn = 0.0f);
    // Whether the picture has its layer already (nothing to upload for it).
    bool Holds(const std::shared_ptr<Texture>& picture) const;
    // Binds the array of that size to the unit (an empty one for sizes without pictures).
    void Bind(glm::ivec2 size, int unit);

    // The largest side, in pixels, a block picture was drawn at in this frame (the largest of
    // the calls); EndFrame fits the arrays to what the frames since the last Prepare showed.
    void NoteDrawn(float pixels);
    void EndFrame();

    // The side a layer needs for pictures of `picture` size drawn at most `drawn` pixels wide
    // and high: the picture's size halved while its larger side stays at least `drawn`.
    static glm::ivec2 LayerSizeFor(glm::ivec2 picture, float drawn);
    // Frames with blocks on screen after a Prepare before the arrays may shrink.
    static constexpr int SETTLE_FRAMES = 90;
    // Over every array: the layers, and the largest side of a layer.
    int layerCount() const;
    int largestLayerSide() const;

    int arrayCount() const { return static_cast<int>(m_groups.size()); }
    // Since this was made: layers uploaded, and arrays made (each growth makes one).
    int uploads() const { return m_uploads; }
    int arraysMade() const { return m_arraysMade; }

private:
    struct Slot {
        std::weak_ptr<Texture> picture;
    };
    struct Group {
        glm::ivec2 size{0};
        std::unique_ptr<GlTextureArray> array;
        std::vector<Slot> slots;
        std::unordered_map<const Texture*, int> layers;
    };

    Group* FindGroup(glm::ivec2 size);
    Group* GroupFor(glm::ivec2 size, int capacity = 0, float drawn = 0.0f);
    int FreeSlot(Group& group);
    bool Grow(Group& group, int layers);
    void Upload(Group& group, int layer, const Texture& picture);
    void Resize(Group& group, glm::ivec2 layerSize);

    std::vector<std::unique_ptr<Group>> m_groups;
    std::unique_ptr<GlTextureArray> m_empty;
    int m_maxLayers = 256;
    int m_uploads = 0;
    int m_arraysMade = 0;
    bool m_warnedFull = false;
    float m_frameDrawn = 0.0f;
    // The largest side drawn over the frames since the last Prepare, and how many they were.
    float m_seenDrawn = 0.0f;
    int m_seenFrames = 0;
    // The side the last Prepare was told (0: none); the arrays settle no smaller than it needs.
    float m_toldDrawn = 0.0f;
};

}  // namespace engine
