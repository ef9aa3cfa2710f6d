#pragma once

#include <cstddef>

namespace engine {

// What a message catalogue may ask the reader to hold. Every table and string a file declares is
// also checked against the file's own size, so memory stays in proportion to the input; these
// bound what a catalogue a player dropped in can still cost.
struct MoLimits {
    std::size_t maxBytes = 16u << 20;         // the whole file
    std::size_t maxEntries = 1u << 16;        // messages
    std::size_t maxStringLength = 1u << 16;   // bytes of one id or translation
};

}  // namespace engine
