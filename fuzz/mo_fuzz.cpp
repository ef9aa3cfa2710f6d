// libFuzzer target for the message catalogue reader: any input must end in a catalogue or a
// logged refusal, never a crash, a hang or a runaway allocation. A catalogue that reads is
// asked for its header and a text, as the game asks it.
//
// Built apart from the game (clang only), from the repository root:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc fuzz/mo_fuzz.cpp \
//     src/engine/i18n/MoReader.cpp src/engine/i18n/Catalogue.cpp src/engine/core/Log.cpp \
//     -o /tmp/mo_fuzz
//   /tmp/mo_fuzz -max_total_time=60 -rss_limit_mb=512 [corpus dir, e.g. one holding
//     build/locale/*/LC_MESSAGES/cubepairs.mo]
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Log.h"
#include "engine/i18n/MoReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    auto catalogue = engine::MoReader().Read(std::span<const std::uint8_t>(data, size));
    if (catalogue) {
        (void)catalogue->HeaderField("Language");
        (void)catalogue->Find("Start");
    }
    return 0;
}
