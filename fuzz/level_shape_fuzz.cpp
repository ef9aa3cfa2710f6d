// libFuzzer target for the level-shape file reader: any text must end in the records it can
// play and logged refusals, never a crash or a hang; and what it accepts, written back as the
// editor writes it, must read back as the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/LevelShapeLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<game::LevelDataModel> records = game::LevelShapeLoader::Parse(text, "fuzz");
    if (records.empty()) return 0;
    const std::vector<game::LevelDataModel> again =
        game::LevelShapeLoader::Parse(game::LevelShapeLoader::ToFileText(records), "fuzz again");
    if (again != records) std::abort();
    return 0;
}
