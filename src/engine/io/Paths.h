#pragma once

#include <string>

namespace engine {

// The folders a game reads and writes: player data (preferences, logs, downloads), the shipped
// read-only resources, and a cache that may be wiped at any time.
class Paths {
public:
    // $XDG_DATA_HOME/<app>, else ~/.local/share/<app>; overridden by --data-dir.
    static std::string DefaultDataDir(const std::string& appName);
    static void SetDataDir(const std::string& dir);
    static const std::string& DataDir();

    // The build tree's resources to begin with (CUBEPAIRS_ASSET_DIR).
    static void SetResourceRoot(const std::string& dir);
    static const std::string& ResourceRoot();

    // The folder of the running program ("" when the system cannot tell).
    static std::string ExecutableDir();
    // <program folder>/../share/<app> when that folder exists: where an installed program finds
    // its resources, whatever the working folder and install prefix. "" otherwise (a program run
    // from the build tree).
    static std::string InstalledResourceRoot(const std::string& appName);

    // $XDG_CACHE_HOME/<app>, else ~/.cache/<app>.
    static std::string DefaultCacheDir(const std::string& appName);
    static void SetCacheDir(const std::string& dir);
    static const std::string& CacheDir();
};

}  // namespace engine
