#pragma once

#include <memory>
#include <string_view>

namespace engine {

class Sprite;

// Sprites by the paths templates use: "Pictures/UI/panel" is the picture of that resource path
// (its ".sprite.json" beside it sets rect, pivot and border), "Atlas/ui#button" the sprite named
// "button" in the atlas resource "Atlas/ui". Null (logged) when nothing matches.
class SpriteLookup {
public:
    static std::shared_ptr<Sprite> Load(std::string_view path);
};

}  // namespace engine
