/*
 * Builds materials from JSON files and manages their named parameters and revisions. LoadFile
 * fails only when the file as a whole is unusable; a bad texture or parameter costs a warning and
 * is left out. Clone and the setters take a fresh number from NextRevision, the one piece of state
 * that materials share.
 */
#include "engine/res/Material.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/res/JsonFile.h"
#include "engine/res/PropertyReader.h"
#include "engine/res/Resources.h"
#include "engine/res/Texture.h"

namespace engine {

const std::vector<std::string>& Material::Extensions() {
    static const std::vector<std::string> extensions{".mat"};
    return extensions;
}

std::shared_ptr<Material> Material::LoadFile(Resources& store, const std::string& path,
                                             const std::filesystem::path& file) {
    using Json = nlohmann::ordered_json;
    const std::string context = "Material " + path;
    std::optional<Json> read = JsonFile::Read(store, file, context);
    if (!read) return nullptr;
    Json& json = *read;
    if (!json.is_object()) {
        Log::Warning(context + ": should be a JSON block");
        return nullptr;
    }
    PropertyReader reader(json, context, nullptr);
    auto material = std::make_shared<Material>(path, reader.GetString("shader", "Standard"));
    // The fields are set directly, without a new revision: nobody else has seen this material yet,
    // so the number it got at construction is still unique to this state.
    material->m_color = reader.GetColor("color", glm::vec4(1.0f));
    const std::string texture = reader.GetString("texture");
    if (!texture.empty()) {
        material->m_mainTexture = store.Load<Texture>(texture);
        // The material is still returned, with a null main texture.
        if (!material->m_mainTexture) Log::Warning(context + ": texture \"" + texture + "\" is missing");
    }
    if (const Json* colors = reader.Raw("colors"); colors && colors->is_object()) {
        for (const auto& [name, value] : colors->items()) {
            // Left unset here, and stored only when ParseColor reports success.
            glm::vec4 c;
            if (PropertyReader::ParseColor(value, c))
                material->m_colors[name] = c;
            else
                Log::Warning(context + ": colour \"" + name + "\" is not a colour");
        }
    }
    if (const Json* floats = reader.Raw("floats"); floats && floats->is_object()) {
        for (const auto& [name, value] : floats->items()) {
            if (value.is_number())
                material->m_floats[name] = value.get<float>();
            else
                Log::Warning(context + ": float \"" + name + "\" is not a number");
        }
    }
    return material;
}

Material::Material(std::string path, std::string shader) : Asset(std::move(path)), m_shader(std::move(shader)) {}

std::uint64_t Material::NextRevision() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough, since only the uniqueness of the numbers matters and no other data
    // is published through them.
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<Material> Material::Clone() const {
    // The copy constructor also copies the revision, so Touch must follow to give the copy a
    // number of its own. The path stays that of the original, and only the name tells them apart.
    auto copy = std::make_shared<Material>(*this);
    copy->Touch();
    copy->SetName(GetName() + " (Instance)");
    return copy;
}

bool Material::HasColor(std::string_view name) const { return m_colors.find(name) != m_colors.end(); }

// The fallback is returned only for an absent name; a stored colour equal to it looks the same,
// which is what HasColor is for.
glm::vec4 Material::GetColor(std::string_view name, glm::vec4 fallback) const {
    auto it = m_colors.find(name);
    return it == m_colors.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view name) const { return m_floats.find(name) != m_floats.end(); }

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? fallback : it->second;
}

}  // namespace engine
