#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// A linked vertex + fragment program. Uniform locations are looked up once per name and kept,
// since the renderer sets the same few names every draw. The setters act on the program in use:
// call Use() first. A name the program does not have (GLSL drops unused uniforms) is ignored.
// Needs a current GL context for its whole life.
class ShaderProgram {
public:
    // Null when a stage does not compile or the program does not link; the error line names the
    // program and the stage and carries the driver's info log.
    static std::unique_ptr<ShaderProgram> Create(std::string name, std::string_view vertexSource,
                                                 std::string_view fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    GLuint id() const { return m_id; }
    const std::string& name() const { return m_name; }

    // -1 for a name the program does not have.
    GLint UniformLocation(std::string_view uniform);
    bool HasUniform(std::string_view uniform) { return UniformLocation(uniform) >= 0; }

    void SetInt(std::string_view uniform, int value);
    void SetFloat(std::string_view uniform, float value);
    void SetVec2(std::string_view uniform, const glm::vec2& value);
    void SetVec3(std::string_view uniform, const glm::vec3& value);
    void SetVec4(std::string_view uniform, const glm::vec4& value);
    void SetMat3(std::string_view uniform, const glm::mat3& value);
    void SetMat4(std::string_view uniform, const glm::mat4& value);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    ShaderProgram(std::string name, GLuint id) : m_name(std::move(name)), m_id(id) {}

    std::string m_name;
    GLuint m_id = 0;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> m_locations;
};

}  // namespace engine
