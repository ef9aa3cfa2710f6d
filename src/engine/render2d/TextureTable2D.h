#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class GlyphPage;
class Texture;
struct DrawBatch2D;

// Names a texture in a 2D batch. Id 0 is the built-in one-pixel white texture that plain colour
// quads use; other ids come from TextureTable2D and are never reused.
using TextureId2D = std::uint32_t;
inline constexpr TextureId2D WHITE_TEXTURE_2D = 0;

// Texels of a texture that changed since it was last drawn from: texture coordinates v in
// [vMin, vMax] (whole rows; 0 is the top row), one texel wider each side for filtering.
struct TextureChange2D {
    TextureId2D id = WHITE_TEXTURE_2D;
    float vMin = 0.0f;
    float vMax = 1.0f;
};

// Hands out batch ids for the pixels the interface draws with (pictures and glyph atlas pages)
// without keeping them alive: when the last owner lets a picture go, its id is swept and the
// GPU copy can be freed. It also keeps the books of what the GPU has: which sources were never
// sent and which changed since (glyph pages gain glyphs, evicted pages are refilled), so the
// uploads a frame needs can be worked out, and tested, without a GPU.
class TextureTable2D {
public:
    struct Source {
        std::shared_ptr<const Texture> image;
        std::shared_ptr<const GlyphPage> glyphs;
    };
    // What the GPU copy of `id` needs before the batch draws from it. A first upload sends the
    // whole source; a later one (glyph pages only: pictures never change once decoded) only
    // rows [rowBegin, rowEnd).
    struct Upload {
        TextureId2D id = WHITE_TEXTURE_2D;
        Source source;
        bool first = true;
        int rowBegin = 0;
        int rowEnd = 0;
    };

    // The same id for as long as the object lives; a null texture draws as the white one.
    TextureId2D Acquire(const std::shared_ptr<const Texture>& texture);
    TextureId2D Acquire(const std::shared_ptr<const GlyphPage>& page);
    // Empty for the white texture and for ids whose source is gone.
    Source Find(TextureId2D id) const;
    bool IsGlyphPage(TextureId2D id) const;
    // Every texel has alpha 1: the white texture, and pictures whose file has no alpha channel
    // (told by the header alone, so it is the same with or without a window).
    bool IsOpaque(TextureId2D id) const;

    // The uploads the batches need, each id once, in the order the batches first use them; the
    // table counts them as done from then on.
    std::vector<Upload> TakeUploads(const std::vector<DrawBatch2D>& batches);
    // Forgets the sources that no longer exist and returns their ids.
    std::vector<TextureId2D> Sweep();
    int Count() const { return static_cast<int>(m_byId.size()); }

private:
    static constexpr std::uint64_t NEVER_SENT = ~std::uint64_t(0);
    struct Entry {
        std::weak_ptr<const Texture> image;
        std::weak_ptr<const GlyphPage> glyphs;
        std::uint64_t sentRevision = NEVER_SENT;
        bool opaque = false;
        bool Expired() const { return image.expired() && glyphs.expired(); }
    };
    TextureId2D Lookup(const void* key, bool& found) const;

    std::unordered_map<const void*, TextureId2D> m_byObject;
    std::unordered_map<TextureId2D, Entry> m_byId;
    TextureId2D m_next = WHITE_TEXTURE_2D + 1;
};

}  // namespace engine
