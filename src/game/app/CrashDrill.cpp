#include "game/app/CrashDrill.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace game {
namespace {

// Out of line and named, so the report's stack has a frame a test can look for.
// Read at run time, so the compiler cannot see the write is through null and drop it.
int* volatile s_nowhere = nullptr;

[[gnu::noinline]] void CrashDrillWriteThroughNull() { *s_nowhere = 1; }

[[gnu::noinline]] void CrashDrillThrowUncaught() { throw std::runtime_error("crash drill: nobody catches this"); }

}  // namespace

void CrashDrill::Crash(const std::string& kind) {
    engine::Log::Warning("crashing on purpose (" + kind + ")");
    if (kind == "signal") CrashDrillWriteThroughNull();
    if (kind == "exception") CrashDrillThrowUncaught();
}

}  // namespace game
