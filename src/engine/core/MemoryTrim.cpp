#include "engine/core/MemoryTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {

// Main thread only, like the renderer and the pictures.
bool g_freed = false;

}  // namespace

void NoteMemoryFreed() { g_freed = true; }

void TrimFreedMemory() {
    if (!g_freed) return;
    g_freed = false;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
