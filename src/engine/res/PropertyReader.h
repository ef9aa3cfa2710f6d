#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Read access to one component's data block in a template or scene file. Values that are
// missing or of the wrong shape yield the default (and a wrong shape is logged with the key),
// so one mistyped field never stops a screen from loading.
class PropertyReader {
public:
    using Json = nlohmann::ordered_json;
    // Turns a reference text ("Panel/Button", "Panel/Button:Image", "." for the owner) into the
    // object it names within the tree being built; null when nothing matches.
    using Resolver = std::function<Object*(const std::string& reference)>;
    // Makes the context text when a log line first needs it: building it for every block of a
    // thousand copied objects costs more than reading the blocks.
    using ContextMaker = std::function<std::string()>;

    PropertyReader(const Json& block, std::string context, Resolver resolver);
    PropertyReader(const Json& block, ContextMaker context, Resolver resolver);

    bool Has(std::string_view key) const;
    const Json* Raw(std::string_view key) const;
    const Json& Block() const { return m_block; }
    const std::string& Context() const;

    bool GetBool(std::string_view key, bool fallback = false) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& fallback = {}) const;
    std::vector<std::string> GetStrings(std::string_view key) const;
    glm::vec2 GetVec2(std::string_view key, glm::vec2 fallback = glm::vec2(0.0f)) const;
    glm::vec3 GetVec3(std::string_view key, glm::vec3 fallback = glm::vec3(0.0f)) const;
    glm::vec4 GetVec4(std::string_view key, glm::vec4 fallback = glm::vec4(0.0f)) const;
    // Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] with components 0..1.
    glm::vec4 GetColor(std::string_view key, glm::vec4 fallback = glm::vec4(1.0f)) const;

    Object* GetReference(std::string_view key) const;
    // A list of blocks ([{"key": "Start", "sceneObject": "Panel/Start"}, ...]) as readers that
    // share this reader's references; entries that are not blocks are logged and skipped.
    std::vector<PropertyReader> GetList(std::string_view key) const;
    Object* Resolve(const std::string& reference) const;

    static bool ParseColor(const Json& value, glm::vec4& out);

private:
    void WrongShape(std::string_view key, const char* expected) const;

    const Json& m_block;
    mutable std::string m_context;
    mutable ContextMaker m_contextMaker;
    Resolver m_resolver;
};

}  // namespace engine
