#pragma once

#include <string>

namespace engine {

// GLSL 3.30 sources of the renderer's programs, kept in the binary so a window needs no shader
// files. Vertex inputs follow the fixed locations below, which the vertex arrays use.
namespace shader_sources {

enum Location : unsigned {
    POSITION = 0,
    NORMAL = 1,
    UV = 2,
    // Per instance (blocks): four model matrix columns, then colour, rim, parameters, hidden faces.
    INSTANCE_MODEL = 3,
    INSTANCE_COLOR = 7,
    INSTANCE_RIM = 8,
    INSTANCE_PARAMS = 9,
    INSTANCE_HIDDEN = 10,
};

// The instanced picture tile.
std::string BlockVertex();
std::string BlockFragment();
// Single meshes: `lit` adds lambert + ambient + specular, `textured` samples the main texture.
std::string MeshVertex();
std::string MeshFragment(bool lit, bool textured);
// Sprites: a quad whose corners come from uniforms.
std::string SpriteVertex();
std::string SpriteFragment();
// The picture behind the scene: one triangle covering the viewport.
std::string BackgroundVertex();
std::string BackgroundFragment();

}  // namespace shader_sources
}  // namespace engine
