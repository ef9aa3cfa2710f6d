#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Somewhere other than loose files under the store's root that resource files come from (a set
// of archives, say). File names are resource paths with their extension, "/"-separated
// ("Config/Shape.json", "Sprites/Bg/hall.sprite.json").
class ResourceSource {
public:
    virtual ~ResourceSource() = default;

    // The file holding the resource path: the path plus the first of `extensions` present, else
    // (when anyExtension) any file of that name in its folder; nothing when there is none.
    virtual std::optional<std::string> Find(std::string_view path, const std::vector<std::string>& extensions,
                                            bool anyExtension) = 0;
    // The bytes of a file; nothing when the source has no such file or cannot read it.
    virtual std::optional<std::vector<std::uint8_t>> Read(const std::string& file) = 0;
};

}  // namespace engine
