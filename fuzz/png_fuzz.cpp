// libFuzzer target for picture loading: any file under a picture's path must give a texture or
// a logged refusal, and its pixels (decoded when first asked for) the size it announced or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/res/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    const std::shared_ptr<engine::Texture> texture = engine::Texture::Decode("fuzz.png", data, size);
    if (!texture) return 0;
    const std::size_t bytes = texture->pixels().size();
    if (bytes != 0 && bytes != static_cast<std::size_t>(texture->width()) * texture->height() * 4) std::abort();
    return 0;
}
