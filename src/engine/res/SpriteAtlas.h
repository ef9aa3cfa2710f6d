#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/res/Asset.h"

namespace engine {

class Resources;
class Sprite;
class Texture;

// Many sprites cut from one texture. The ".atlas" file is JSON:
//   {"texture": "Pictures/Atlas/Hall",
//    "sprites": [{"name": "btn_start", "rect": [0, 0, 64, 32], "pivot": [0.5, 0.5], "border": [8, 8, 8, 8]}, ...]}
// with rects in pixels from the texture's top-left corner (see Sprite).
class SpriteAtlas final : public Asset {
public:
    static constexpr const char* ASSET_TYPE = "SpriteAtlas";
    static constexpr bool ANY_EXTENSION = false;
    static const std::vector<std::string>& Extensions();
    static std::shared_ptr<SpriteAtlas> LoadFile(Resources& store, const std::string& path,
                                                 const std::filesystem::path& file);

    SpriteAtlas(std::string path, std::shared_ptr<Texture> texture, std::vector<std::shared_ptr<Sprite>> sprites);

    // Null when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return m_sprites; }
    int spriteCount() const { return static_cast<int>(m_sprites.size()); }
    const std::shared_ptr<Texture>& texture() const { return m_texture; }

private:
    std::shared_ptr<Texture> m_texture;
    std::vector<std::shared_ptr<Sprite>> m_sprites;
};

}  // namespace engine
