#pragma once

namespace engine {

// Turns raw stack addresses into "function at file:line" text. Uses the heap and libdw, so it is
// for a process that may allocate: the crash reporter runs it in a child of the crashed process.
class CrashSymboliser {
public:
    // One line per frame, "#N 0xADDR function at file:line (object)", written to fd. The first
    // frame is the interrupted instruction itself; the others are return addresses.
    static void WriteFrames(void* const* frames, int count, int fd);
};

}  // namespace engine
