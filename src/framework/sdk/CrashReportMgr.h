#pragma once

#include <string>

namespace Vudura {

// The crash reporter as start-up sees it: makes sure reports are kept (the game's front end
// installs the handlers earlier, as soon as the data folder is known) and tells the player, by a
// toast, where the report of a crash in an earlier run is. Nothing is ever sent anywhere.
class CrashReportMgr {
public:
    static constexpr const char* TOAST = "The game stopped unexpectedly last time. A report was saved in {0}";

    CrashReportMgr() = delete;

    // debug: the run is a tester's, so the log says more. Returns the announced report's path,
    // or "" when there was none.
    static std::string Start(bool debug);
};

}  // namespace Vudura
