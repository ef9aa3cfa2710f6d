#pragma once

namespace engine {

// Turns raw stack addresses into "function at file:line" text. Uses the heap and libdw, so it is
// for a process that may allocate: the crash reporter runs it in a child of the crashed process.
//
// It is built as a module of its own (libcubepairs-crash-symbols.so, with libdw), opened only
// by the crash handler's child through the C entry below, so a start never loads libdw.
class CrashSymboliser {
public:
    static constexpr const char* MODULE = "libcubepairs-crash-symbols.so";
    static constexpr const char* ENTRY = "cubepairs_crash_write_frames";
    using Entry = void (*)(void* const* frames, int count, int fd);

    // One line per frame, "#N 0xADDR function at file:line (object)", written to fd. The first
    // frame is the interrupted instruction itself; the others are return addresses.
    static void WriteFrames(void* const* frames, int count, int fd);
};

}  // namespace engine
