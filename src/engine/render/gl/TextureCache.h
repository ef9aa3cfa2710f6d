#pragma once

#include <memory>
#include <unordered_map>

#include "engine/render/gl/GlTexture.h"

namespace engine {

class Texture;

// GPU copies of pictures drawn as plain textures (meshes, sprites, the background), made on
// first use and dropped once the picture itself is gone. Needs a current GL context.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for the picture; a white texel for none or one that cannot be uploaded.
    // `options` apply when the copy is made (the first call for a picture).
    const GlTexture& Get(const std::shared_ptr<Texture>& picture, const GlTextureOptions& options = {});
    // The same for the picture behind every camera. A new one takes the place of the one before:
    // that copy goes at once (the picture itself may well live on in the resources, as the hall's
    // does through a level), unless the picture is drawn through Get as well.
    const GlTexture& GetBackground(const std::shared_ptr<Texture>& picture, const GlTextureOptions& options = {});
    // GPU copies held, the white texel aside.
    int size() const { return static_cast<int>(m_entries.size()); }
    // Frees the copies of pictures nobody holds any more.
    void Sweep();
    const GlTexture& white() const { return *m_white; }

private:
    struct Entry {
        std::weak_ptr<Texture> picture;
        std::unique_ptr<GlTexture> texture;
        bool plain = false;  // drawn through Get too
    };
    Entry& Fetch(const std::shared_ptr<Texture>& picture, const GlTextureOptions& options);
    std::unordered_map<const Texture*, Entry> m_entries;
    std::unique_ptr<GlTexture> m_white;
    const Texture* m_background = nullptr;
};

}  // namespace engine
