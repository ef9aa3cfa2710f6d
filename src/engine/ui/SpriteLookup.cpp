/*
 * Resolves a path to a sprite through the current Resources store, either directly or, when it
 * contains '#', by name within an atlas. An empty path or a missing store gives null without a
 * warning from here.
 */
#include "engine/ui/SpriteLookup.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/res/Sprite.h"
#include "engine/res/SpriteAtlas.h"

namespace engine {

std::shared_ptr<Sprite> SpriteLookup::Load(std::string_view path) {
    if (path.empty()) return nullptr;
    Resources* store = Resources::Current();
    if (!store) return nullptr;
    // The first '#' splits, so "a#b#c" asks atlas "a" for "b#c".
    const size_t hash = path.find('#');
    if (hash == std::string_view::npos) return store->Load<Sprite>(path);
    const std::string_view atlasPath = path.substr(0, hash);
    const std::string_view name = path.substr(hash + 1);
    std::shared_ptr<SpriteAtlas> atlas = store->Load<SpriteAtlas>(atlasPath);
    if (!atlas) return nullptr;
    std::shared_ptr<Sprite> sprite = atlas->GetSprite(name);
    if (!sprite) Log::Warning("sprite atlas " + std::string(atlasPath) + " has no sprite \"" + std::string(name) + "\"");
    return sprite;
}

}  // namespace engine
