#include "engine/render/gl/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "(no log)";
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string log(text.data());
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
    return log;
}

GLuint CompileStage(const std::string& program, GLenum stage, std::string_view source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("shader " + program + ": " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " stage does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Create(std::string name, std::string_view vertexSource,
                                                     std::string_view fragmentSource) {
    GLuint vs = CompileStage(name, GL_VERTEX_SHADER, vertexSource);
    if (!vs) return nullptr;
    GLuint fs = CompileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    glDetachShader(id, vs);
    glDetachShader(id, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("shader " + name + ": program does not link: " + InfoLog(id, true));
        glDeleteProgram(id);
        return nullptr;
    }
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(std::move(name), id));
}

ShaderProgram::~ShaderProgram() {
    if (m_id) glDeleteProgram(m_id);
}

void ShaderProgram::Use() const { glUseProgram(m_id); }

GLint ShaderProgram::UniformLocation(std::string_view uniform) {
    auto it = m_locations.find(uniform);
    if (it != m_locations.end()) return it->second;
    const std::string key(uniform);
    const GLint location = glGetUniformLocation(m_id, key.c_str());
    m_locations.emplace(key, location);
    return location;
}

void ShaderProgram::SetInt(std::string_view uniform, int value) {
    if (GLint l = UniformLocation(uniform); l >= 0) glUniform1i(l, value);
}

void ShaderProgram::SetFloat(std::string_view uniform, float value) {
    if (GLint l = UniformLocation(uniform); l >= 0) glUniform1f(l, value);
}

void ShaderProgram::SetVec2(std::string_view uniform, const glm::vec2& value) {
    if (GLint l = UniformLocation(uniform); l >= 0) glUniform2fv(l, 1, glm::value_ptr(value));
}

void ShaderProgram::SetVec3(std::string_view uniform, const glm::vec3& value) {
    if (GLint l = UniformLocation(uniform); l >= 0) glUniform3fv(l, 1, glm::value_ptr(value));
}

void ShaderProgram::SetVec4(std::string_view uniform, const glm::vec4& value) {
    if (GLint l = UniformLocation(uniform); l >= 0) glUniform4fv(l, 1, glm::value_ptr(value));
}

void ShaderProgram::SetMat3(std::string_view uniform, const glm::mat3& value) {
    if (GLint l = UniformLocation(uniform); l >= 0) glUniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::SetMat4(std::string_view uniform, const glm::mat4& value) {
    if (GLint l = UniformLocation(uniform); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine
