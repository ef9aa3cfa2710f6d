#pragma once

#include <string>

namespace game {

// Makes the game die on purpose, so a test can check the crash report a player would get.
class CrashDrill {
public:
    // "signal": an invalid memory write; "exception": an exception nobody catches. Returns only
    // for another kind.
    static void Crash(const std::string& kind);
};

}  // namespace game
