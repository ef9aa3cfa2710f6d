/*
 * Forwards typed load requests to the engine's current resource store through one shared template,
 * and looks up single sprites inside an atlas. Nothing is cached here.
 */
#include "framework/res/LoadResourcesMgr.h"

#include "engine/core/Log.h"
#include "engine/res/Material.h"
#include "engine/res/Resources.h"
#include "engine/res/Sprite.h"
#include "engine/res/SpriteAtlas.h"
#include "engine/res/Template.h"
#include "engine/res/TextAsset.h"

namespace Vudura {

namespace {

// Without a current store the result is null, the same answer a caller has to handle for a failed
// load.
template <class T>
std::shared_ptr<T> LoadBuiltIn(const std::string& path) {
    engine::Resources* store = engine::Resources::Current();
    return store ? store->Load<T>(path) : nullptr;
}

}  // namespace

std::shared_ptr<engine::Template> LoadResourcesMgr::LoadTemplate(const std::string& path) {
    return LoadBuiltIn<engine::Template>(path);
}

std::shared_ptr<engine::SpriteAtlas> LoadResourcesMgr::LoadAtlas(const std::string& path) {
    return LoadBuiltIn<engine::SpriteAtlas>(path);
}

// Returns the raw text asset; parsing the JSON is left to the caller.
std::shared_ptr<engine::TextAsset> LoadResourcesMgr::LoadJson(const std::string& path) {
    return LoadBuiltIn<engine::TextAsset>(path);
}

std::shared_ptr<engine::Material> LoadResourcesMgr::LoadMaterial(const std::string& path) {
    return LoadBuiltIn<engine::Material>(path);
}

// Loads the atlas first and then asks it for the sprite. The two log messages differ, which shows
// the step that failed, though neither names the path.
std::shared_ptr<engine::Sprite> LoadResourcesMgr::GetMySprite(const std::string& atlasPath,
                                                              const std::string& spriteName) {
    std::shared_ptr<engine::SpriteAtlas> atlas = LoadAtlas(atlasPath);
    if (!atlas) {
        engine::Log::Error("---SpriteAtlas is Null---");
        return nullptr;
    }
    std::shared_ptr<engine::Sprite> sprite = atlas->GetSprite(spriteName);
    if (!sprite) {
        engine::Log::Error("---Sprite is Null---");
        return nullptr;
    }
    return sprite;
}

}  // namespace Vudura
