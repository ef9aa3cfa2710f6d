#include "engine/render/gl/TextureCache.h"

#include "engine/res/Texture.h"

namespace engine {

TextureCache::TextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    GlTextureOptions options;
    options.mipmaps = false;
    m_white = GlTexture::Create(1, 1, white, options);
}

TextureCache::~TextureCache() = default;

TextureCache::Entry& TextureCache::Fetch(const std::shared_ptr<Texture>& picture, const GlTextureOptions& options) {
    Entry& entry = m_entries[picture.get()];
    const bool same = !entry.picture.owner_before(picture) && !picture.owner_before(entry.picture);
    if (!same) {
        entry.picture = picture;
        entry.plain = false;
        entry.texture = GlTexture::FromTexture(*picture, options);
        // The GPU holds its own copy now; the picture decodes again should it be needed.
        if (entry.texture) picture->ReleasePixels();
    }
    return entry;
}

const GlTexture& TextureCache::Get(const std::shared_ptr<Texture>& picture, const GlTextureOptions& options) {
    if (!picture) return *m_white;
    Entry& entry = Fetch(picture, options);
    entry.plain = true;
    return entry.texture ? *entry.texture : *m_white;
}

const GlTexture& TextureCache::GetBackground(const std::shared_ptr<Texture>& picture, const GlTextureOptions& options) {
    if (m_background && m_background != picture.get()) {
        auto old = m_entries.find(m_background);
        if (old != m_entries.end() && !old->second.plain) m_entries.erase(old);
    }
    m_background = picture.get();
    if (!picture) return *m_white;
    const Entry& entry = Fetch(picture, options);
    return entry.texture ? *entry.texture : *m_white;
}

void TextureCache::Sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->second.picture.expired() ? m_entries.erase(it) : std::next(it);
}

}  // namespace engine
