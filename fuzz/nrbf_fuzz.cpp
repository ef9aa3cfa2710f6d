// libFuzzer target for the binary object-graph reader and the chapter table built on it: any
// input must end in a graph or a logged refusal, never a crash, a hang or a runaway allocation.
//
// Built and run by fuzz/CMakeLists.txt (see there); seeds in fuzz/corpus/nrbf.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Log.h"
#include "engine/serial/NrbfReader.h"
#include "game/progress/ChapterSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    auto graph = engine::NrbfReader().Read(std::span<const std::uint8_t>(data, size));
    if (graph) game::ChapterSerializer::FromGraph(*graph);
    return 0;
}
