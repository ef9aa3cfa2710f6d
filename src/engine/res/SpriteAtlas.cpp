/*
 * Loads an atlas: one texture and the named sprites cut from it, which share that texture. The
 * texture has to load first, because the sprites are checked against its size, and without it the
 * whole atlas fails. A faulty sprite entry is logged and left out while the others load. Names are
 * kept unique during loading, since GetSprite finds a sprite by name alone.
 */
#include "engine/res/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/res/JsonFile.h"
#include "engine/res/Resources.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"

namespace engine {

const std::vector<std::string>& SpriteAtlas::Extensions() {
    static const std::vector<std::string> extensions{".atlas"};
    return extensions;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFile(Resources& store, const std::string& path,
                                                   const std::filesystem::path& file) {
    using Json = nlohmann::ordered_json;
    const std::string context = "SpriteAtlas " + path;
    std::optional<Json> read = JsonFile::Read(store, file, context);
    if (!read) return nullptr;
    Json& json = *read;
    if (!json.is_object() || !json.contains("texture") || !json["texture"].is_string()) {
        Log::Warning(context + ": needs a \"texture\" path");
        return nullptr;
    }
    std::shared_ptr<Texture> texture = store.Load<Texture>(json["texture"].get<std::string>());
    if (!texture) {
        Log::Warning(context + ": its texture is missing");
        return nullptr;
    }
    std::vector<std::shared_ptr<Sprite>> sprites;
    // A named value, so that `list` can refer to it; an atlas without "sprites" loads with none
    // and no warning.
    const Json empty = Json::array();
    const Json& list = json.contains("sprites") ? json["sprites"] : empty;
    if (!list.is_array()) Log::Warning(context + ": \"sprites\" should be a list");
    // A "sprites" value of another type skips the loop, and the atlas still loads, empty.
    for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
        const Json& entry = list[i];
        // The number is the entry's place in the file, counted from 0 and including skipped
        // entries.
        const std::string where = context + " sprite " + std::to_string(i);
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            Log::Warning(where + ": needs a \"name\"");
            continue;
        }
        std::string name = entry["name"].get<std::string>();
        bool duplicate = false;
        // Compares with accepted sprites, so when the first "door" was refused for a bad rect, a
        // second "door" is still taken.
        for (const auto& s : sprites) duplicate = duplicate || s->GetName() == name;
        if (duplicate) {
            Log::Warning(where + ": \"" + name + "\" is listed twice; the first one stays");
            continue;
        }
        if (std::shared_ptr<Sprite> sprite = Sprite::FromBlock(texture, entry, name, where))
            sprites.push_back(std::move(sprite));
    }
    return std::make_shared<SpriteAtlas>(path, std::move(texture), std::move(sprites));
}

SpriteAtlas::SpriteAtlas(std::string path, std::shared_ptr<Texture> texture,
                         std::vector<std::shared_ptr<Sprite>> sprites)
    : Asset(std::move(path)), m_texture(std::move(texture)), m_sprites(std::move(sprites)) {}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    // Walks the list in file order and needs an exact match, including upper and lower case.
    for (const auto& sprite : m_sprites)
        if (sprite->GetName() == name) return sprite;
    return nullptr;
}

}  // namespace engine
