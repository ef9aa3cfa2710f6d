/*
 * Maps live textures and glyph pages to batch ids and works out which rows the GPU still needs.
 * Acquire finds or creates an id through two maps, address to id and id to entry, and entries hold
 * weak pointers only. TakeUploads compares each batched source with what was last sent and records
 * it as sent at once, so the caller must carry out each upload it receives. Sweep then drops the
 * ids of destroyed sources.
 */
#include "engine/render2d/TextureTable2D.h"

#include <algorithm>

#include "engine/render2d/Batch2D.h"
#include "engine/render2d/GlyphPage.h"
#include "engine/res/Texture.h"

namespace engine {

TextureId2D TextureTable2D::Lookup(const void* key, bool& found) const {
    found = false;
    auto it = m_byObject.find(key);
    if (it == m_byObject.end()) return WHITE_TEXTURE_2D;
    auto entry = m_byId.find(it->second);
    // While the old owner lives nothing else can have its address, so a live entry is this object;
    // a dead one is a new object that happens to sit where an old one was.
    if (entry == m_byId.end() || entry->second.Expired()) return WHITE_TEXTURE_2D;
    found = true;
    return it->second;
}

// An address reused by a new object gets a fresh id and its m_byObject entry is overwritten; the
// old id stays in m_byId until Sweep reports it.
TextureId2D TextureTable2D::Acquire(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return WHITE_TEXTURE_2D;
    bool found = false;
    TextureId2D id = Lookup(texture.get(), found);
    if (found) return id;
    id = m_next++;
    m_byObject[texture.get()] = id;
    Entry& entry = m_byId[id];
    entry.image = texture;
    // One and three channels are grey and RGB, without alpha; two and four include it.
    entry.opaque = texture->sourceChannels() == 1 || texture->sourceChannels() == 3;
    return id;
}

TextureId2D TextureTable2D::Acquire(const std::shared_ptr<const GlyphPage>& page) {
    if (!page) return WHITE_TEXTURE_2D;
    bool found = false;
    TextureId2D id = Lookup(page.get(), found);
    if (found) return id;
    id = m_next++;
    m_byObject[page.get()] = id;
    m_byId[id].glyphs = page;
    return id;
}

// The returned pointers are owning, so the source stays alive while the caller holds them.
TextureTable2D::Source TextureTable2D::Find(TextureId2D id) const {
    auto it = m_byId.find(id);
    if (it == m_byId.end()) return {};
    return {it->second.image.lock(), it->second.glyphs.lock()};
}

bool TextureTable2D::IsGlyphPage(TextureId2D id) const {
    auto it = m_byId.find(id);
    return it != m_byId.end() && !it->second.glyphs.expired();
}

bool TextureTable2D::IsOpaque(TextureId2D id) const {
    if (id == WHITE_TEXTURE_2D) return true;
    auto it = m_byId.find(id);
    return it != m_byId.end() && it->second.opaque && !it->second.image.expired();
}

std::vector<TextureTable2D::Upload> TextureTable2D::TakeUploads(const std::vector<DrawBatch2D>& batches) {
    std::vector<Upload> uploads;
    std::vector<TextureId2D> seen;
    for (const DrawBatch2D& batch : batches) {
        if (batch.texture == WHITE_TEXTURE_2D) continue;
        // Several batches may share a texture; one upload serves them all.
        if (std::find(seen.begin(), seen.end(), batch.texture) != seen.end()) continue;
        seen.push_back(batch.texture);
        auto it = m_byId.find(batch.texture);
        if (it == m_byId.end()) continue;
        Entry& entry = it->second;
        Upload upload;
        upload.id = batch.texture;
        upload.source = {entry.image.lock(), entry.glyphs.lock()};
        if (upload.source.glyphs) {
            const GlyphPage& page = *upload.source.glyphs;
            // A page never sent goes out whole, rows 0 to Height(). Later only rows changed since
            // the recorded revision go, and none means no upload.
            if (entry.sentRevision == NEVER_SENT) {
                upload.rowEnd = page.Height();
            } else if (!page.ChangedRows(entry.sentRevision, upload.rowBegin, upload.rowEnd)) {
                continue;
            } else {
                upload.first = false;
            }
            entry.sentRevision = page.Revision();
        } else if (upload.source.image) {
            if (entry.sentRevision != NEVER_SENT) continue;
            upload.rowEnd = upload.source.image->height();
            // Any value but NEVER_SENT marks a picture as sent; it has no revisions to compare.
            entry.sentRevision = 0;
        } else {
            continue;
        }
        uploads.push_back(std::move(upload));
    }
    return uploads;
}

std::vector<TextureId2D> TextureTable2D::Sweep() {
    std::vector<TextureId2D> gone;
    for (auto it = m_byId.begin(); it != m_byId.end();) {
        if (it->second.Expired()) {
            gone.push_back(it->first);
            it = m_byId.erase(it);
        } else {
            ++it;
        }
    }
    if (!gone.empty()) {
        // Matched by id, not by address: an address taken over by a new object already maps to a
        // live id and must stay.
        for (auto it = m_byObject.begin(); it != m_byObject.end();) {
            if (!m_byId.contains(it->second))
                it = m_byObject.erase(it);
            else
                ++it;
        }
    }
    return gone;
}

}  // namespace engine
