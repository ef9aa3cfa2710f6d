#include "engine/core/CrashSymboliser.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#define BACKWARD_HAS_DW 1
#include <backward.hpp>

namespace engine {

void CrashSymboliser::WriteFrames(void* const* frames, int count, int fd) {
    backward::TraceResolver resolver;
    for (int i = 0; i < count; ++i) {
        // A return address points past its call, which may already be the next line or even the
        // next function: look one byte back, as debuggers do.
        auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        const std::uintptr_t lookup = i == 0 || address == 0 ? address : address - 1;
        backward::ResolvedTrace trace =
            resolver.resolve(backward::ResolvedTrace(backward::Trace(reinterpret_cast<void*>(lookup), i)));
        char head[48];
        std::snprintf(head, sizeof head, "#%-2d 0x%016llx ", i, static_cast<unsigned long long>(address));
        std::string line = head;
        line += trace.object_function.empty() ? "??" : trace.object_function;
        // Calls inlined into this frame, innermost first, as the names a reader looks for.
        for (const backward::ResolvedTrace::SourceLoc& inlined : trace.inliners)
            if (!inlined.function.empty()) line += " <- inlined " + inlined.function;
        if (!trace.source.filename.empty())
            line += " at " + trace.source.filename + ":" + std::to_string(trace.source.line);
        if (!trace.object_filename.empty()) line += " (" + trace.object_filename + ")";
        line += '\n';
        if (write(fd, line.data(), line.size()) < 0) return;
    }
}

}  // namespace engine

extern "C" __attribute__((visibility("default"))) void cubepairs_crash_write_frames(void* const* frames, int count, int fd) {
    engine::CrashSymboliser::WriteFrames(frames, count, fd);
}
