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

    static void SetResourceRoot(const std::string& dir);
    static const std::string& ResourceRoot();

    // $XDG_CACHE_HOME/<app>, else ~/.cache/<app>.
    static std::string DefaultCacheDir(const std::string& appName);
    static void SetCacheDir(const std::string& dir);
    static const std::string& CacheDir();
};

}  // namespace engine
