/*
 * Turns shader names into ShaderKind values and back, falling back to Standard in both directions.
 */
#include "engine/render/ShaderKind.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace engine {

ShaderKind ResolveShaderKind(std::string_view name) {
    if (name == "Block") return ShaderKind::Block;
    if (name == "Standard") return ShaderKind::Standard;
    if (name == "Unlit/Texture") return ShaderKind::UnlitTexture;
    if (name == "Unlit/Color") return ShaderKind::UnlitColor;
    if (name == "Sprites/Default") return ShaderKind::SpritesDefault;
    static std::mutex mutex;
    // std::less<> lets find compare a string_view directly, so a std::string is built only when a
    // name is new.
    static std::set<std::string, std::less<>> warned;
    // Held over both the lookup and the insert, so two threads meeting the same unknown name log
    // it once; known names return before reaching the lock.
    std::lock_guard lock(mutex);
    if (warned.find(name) == warned.end()) {
        warned.emplace(name);
        Log::Warning("Renderer: unknown shader \"" + std::string(name) + "\", drawing it as Standard");
    }
    return ShaderKind::Standard;
}

const char* ShaderKindName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Standard: return "Standard";
        case ShaderKind::Block: return "Block";
        case ShaderKind::UnlitTexture: return "Unlit/Texture";
        case ShaderKind::UnlitColor: return "Unlit/Color";
        case ShaderKind::SpritesDefault: return "Sprites/Default";
    }
    return "Standard";
}

}  // namespace engine
