#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/res/Asset.h"

namespace engine {

class Resources;
class Texture;

// How a surface is drawn: a shader name, a main colour (with alpha) and texture, and named
// colour and float parameters. The ".mat" file is JSON:
//   {"shader": "Unlit/Texture", "color": "#FFFFFFFF", "texture": "Pictures/x",
//    "colors": {"_TintColor": "#FF000080"}, "floats": {"_Glossiness": 0.5}}
// A loaded material is shared by everything that uses it; whoever changes one for a single
// renderer changes a Clone().
class Material final : public Asset {
public:
    static constexpr const char* ASSET_TYPE = "Material";
    static constexpr bool ANY_EXTENSION = false;
    static const std::vector<std::string>& Extensions();
    static std::shared_ptr<Material> LoadFile(Resources& store, const std::string& path,
                                              const std::filesystem::path& file);

    explicit Material(std::string path = {}, std::string shader = "Standard");

    // A copy with its own parameters (sharing the texture), named as engines name instances.
    std::shared_ptr<Material> Clone() const;

    const std::string& shader() const { return m_shader; }
    void SetShader(std::string shader) {
        m_shader = std::move(shader);
        Touch();
    }
    glm::vec4 color() const { return m_color; }
    void SetColor(const glm::vec4& color) {
        m_color = color;
        Touch();
    }
    const std::shared_ptr<Texture>& mainTexture() const { return m_mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> texture) {
        m_mainTexture = std::move(texture);
        Touch();
    }

    bool HasColor(std::string_view name) const;
    glm::vec4 GetColor(std::string_view name, glm::vec4 fallback = glm::vec4(0.0f)) const;
    void SetColor(const std::string& name, const glm::vec4& color) {
        m_colors[name] = color;
        Touch();
    }
    bool HasFloat(std::string_view name) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetFloat(const std::string& name, float value) {
        m_floats[name] = value;
        Touch();
    }
    const std::map<std::string, glm::vec4, std::less<>>& colors() const { return m_colors; }
    const std::map<std::string, float, std::less<>>& floats() const { return m_floats; }
    // Changes with every edit and is never handed out twice in a run, so the address and the
    // revision together name one state of one material (a view kept as a picture relies on it).
    std::uint64_t revision() const { return m_revision; }

private:
    static std::uint64_t NextRevision();
    void Touch() { m_revision = NextRevision(); }

    std::string m_shader;
    glm::vec4 m_color{1.0f};
    std::shared_ptr<Texture> m_mainTexture;
    std::map<std::string, glm::vec4, std::less<>> m_colors;
    std::map<std::string, float, std::less<>> m_floats;
    std::uint64_t m_revision = NextRevision();
};

}  // namespace engine
