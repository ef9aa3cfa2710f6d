// libFuzzer target for the message catalogue reader: any input must end in a catalogue or a
// logged refusal, never a crash, a hang or a runaway allocation. A catalogue that reads is
// asked for its header and a text, as the game asks it.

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
