#pragma once

namespace engine {

// Large buffers freed in the middle of a run (decoded pictures dropped once on the GPU) sit
// below the allocator's mmap threshold, and the process keeps their pages although nothing
// uses them. Whoever frees such a buffer notes it; the renderer hands the pages back once at
// the end of the frame.
void NoteMemoryFreed();
// Returns freed pages to the system when something was noted since the last call.
void TrimFreedMemory();

}  // namespace engine
