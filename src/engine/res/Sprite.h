#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/res/Asset.h"

namespace engine {

class Resources;
class Texture;

// A rectangle of a texture drawn as an interface picture.
//   rect    x, y, width, height in pixels, from the top-left corner of the image as stored
//   pivot   the picture's anchor point as a fraction of the rect (0, 0 = top-left; 0.5, 0.5 = centre)
//   border  nine-slice insets in pixels: left, bottom, right, top (all zero = no slicing)
// A plain picture file loads as one sprite over the whole texture; a sidecar "<name>.sprite.json"
// beside it ({"rect": [...], "pivot": [...], "border": [...], "pixelsPerUnit": 100}) sets the rest.
class Sprite final : public Asset {
public:
    static constexpr const char* ASSET_TYPE = "Sprite";
    static constexpr bool ANY_EXTENSION = false;
    static const std::vector<std::string>& Extensions();
    static std::shared_ptr<Sprite> LoadFile(Resources& store, const std::string& path,
                                            const std::filesystem::path& file);

    // Null (logged) when the rect leaves the texture or the border does not fit inside the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, glm::vec4 rect,
                                          glm::vec2 pivot = glm::vec2(0.5f), glm::vec4 border = glm::vec4(0.0f),
                                          std::string name = {}, float pixelsPerUnit = 100.0f);
    // The same from a JSON block as sidecars and atlases write it; a missing rect covers the
    // whole texture. `context` names the block in log lines.
    static std::shared_ptr<Sprite> FromBlock(std::shared_ptr<Texture> texture, const nlohmann::ordered_json& block,
                                             std::string name, const std::string& context);

    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    glm::vec4 rect() const { return m_rect; }
    glm::vec2 pivot() const { return m_pivot; }
    glm::vec4 border() const { return m_border; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }

    Sprite(std::string path, std::shared_ptr<Texture> texture, glm::vec4 rect, glm::vec2 pivot, glm::vec4 border,
           float pixelsPerUnit);

private:
    static std::shared_ptr<Sprite> Make(std::string path, std::string name, std::shared_ptr<Texture> texture,
                                        glm::vec4 rect, glm::vec2 pivot, glm::vec4 border, float pixelsPerUnit);
    static std::shared_ptr<Sprite> MakeFromBlock(std::string path, std::string name, std::shared_ptr<Texture> texture,
                                                 const nlohmann::ordered_json& block, const std::string& context);

    std::shared_ptr<Texture> m_texture;
    glm::vec4 m_rect;
    glm::vec2 m_pivot;
    glm::vec4 m_border;
    float m_pixelsPerUnit;
};

}  // namespace engine
