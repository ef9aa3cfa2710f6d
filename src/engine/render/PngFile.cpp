/*
 * Checks an RGBA buffer, makes the parent folder and lets stb write the PNG, logging a warning for
 * either kind of failure.
 */
#include "engine/render/PngFile.h"

#include <stb/stb_image_write.h>

#include <system_error>

#include "engine/core/Log.h"

namespace engine {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Warning("WritePng: no picture to write to " + file.string());
        return false;
    }
    // The error_code overload does not throw; if the folder could not be made, the write below
    // fails and reports it.
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Warning("WritePng: cannot write " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine
