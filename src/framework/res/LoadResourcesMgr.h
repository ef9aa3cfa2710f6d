#pragma once

#include <memory>
#include <string>

#include "framework/messaging/Singleton.h"

namespace engine {
class Material;
class Sprite;
class SpriteAtlas;
class Template;
class TextAsset;
}  // namespace engine

namespace Vudura {

// Typed loads from the built-in resource store for gameplay and editor code. Keeps nothing of
// its own: the store already shares what it loaded.
class LoadResourcesMgr : public Singleton<LoadResourcesMgr> {
public:
    std::shared_ptr<engine::Template> LoadTemplate(const std::string& path);
    std::shared_ptr<engine::SpriteAtlas> LoadAtlas(const std::string& path);
    // A text asset, used for JSON text such as "Config/Shape".
    std::shared_ptr<engine::TextAsset> LoadJson(const std::string& path);
    std::shared_ptr<engine::Material> LoadMaterial(const std::string& path);
    // The sprite `spriteName` of the atlas at `atlasPath`; null, logged, when either is missing.
    std::shared_ptr<engine::Sprite> GetMySprite(const std::string& atlasPath, const std::string& spriteName);
};

}  // namespace Vudura
