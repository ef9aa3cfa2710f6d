#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/gl/ShaderProgram.h"

namespace engine {

// A shader program compiled the first time something is drawn with it. A software rasteriser
// keeps megabytes for every linked program, and most screens draw with two or three of them.
class LazyProgram {
public:
    using Sources = std::function<std::string()>;
    using Setup = std::function<void(ShaderProgram&)>;

    LazyProgram(std::string name, Sources vertex, Sources fragment, Setup setup = {})
        : m_name(std::move(name)), m_vertex(std::move(vertex)), m_fragment(std::move(fragment)), m_setup(std::move(setup)) {}

    // Null when it does not compile (logged once, at the first try).
    ShaderProgram* Get() {
        if (!m_tried) {
            m_tried = true;
            m_program = ShaderProgram::Create(m_name, m_vertex(), m_fragment());
            if (m_program && m_setup) {
                m_program->Use();
                m_setup(*m_program);
            }
        }
        return m_program.get();
    }

private:
    std::string m_name;
    Sources m_vertex;
    Sources m_fragment;
    Setup m_setup;
    std::unique_ptr<ShaderProgram> m_program;
    bool m_tried = false;
};

}  // namespace engine
