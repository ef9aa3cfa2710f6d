// libFuzzer target for the binary object-graph reader and the chapter table built on it: any
// input must end in a graph or a logged refusal, never a crash, a hang or a runaway allocation.
//
// Built apart from the game (clang only), from the repository root:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc fuzz/nrbf_fuzz.cpp \
//     src/engine/serial/*.cpp src/engine/core/Log.cpp src/game/progress/ChapterSerializer.cpp \
//     -o /tmp/nrbf_fuzz
//   /tmp/nrbf_fuzz -max_total_time=60 -rss_limit_mb=512 [corpus dir, e.g. one holding
//     assets/BinConfigData/chapter.bytes]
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
