#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The shaders the renderer knows, by the names materials give:
//   "Standard"         lit, textured, the default
//   "Block"            the picture tile: picture on an ivory body, lit, specular, fresnel rim
//   "Unlit/Texture"    texture times main colour, no lighting
//   "Unlit/Color"      main colour only
//   "Sprites/Default"  texture times main colour, alpha blended
enum class ShaderKind : std::uint8_t { Standard, Block, UnlitTexture, UnlitColor, SpritesDefault };

// Unknown names draw as Standard; each unknown name is logged once per process.
ShaderKind ResolveShaderKind(std::string_view name);
const char* ShaderKindName(ShaderKind kind);

}  // namespace engine
