#pragma once

#include "engine/i18n/Tr.h"

#include <string>

namespace Vudura {

// The crash reporter as start-up sees it: makes sure reports are kept (the game's front end
// installs the handlers earlier, as soon as the data folder is known) and tells the player, by a
// toast, where the report of a crash in an earlier run is. Nothing is ever sent anywhere.
class CrashReportMgr {
public:
    // {0} the report's file name, {1} its folder: a toast is as wide as its longest line.
    static constexpr const char* TOAST = engine::TrId("The game stopped unexpectedly last time.\nIts report is {0}\nin {1}");
    static std::string Toast(const std::string& report);

    CrashReportMgr() = delete;

    // debug: the run is a tester's, so the log says more. Returns the announced report's path,
    // or "" when there was none.
    static std::string Start(bool debug);
};

}  // namespace Vudura
