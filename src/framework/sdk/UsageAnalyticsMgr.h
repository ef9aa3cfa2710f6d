#pragma once

#include <string>

namespace Vudura {

// The usage-analytics service. Off unless the settings turn it on; then, with its application key
// (a setting, 24 hexadecimal digits, never logged or written), it records each start of the game
// as one JSON line in usage.jsonl in the data folder. Nothing is sent anywhere. Off, it records
// nothing at all (the game's own analytics events still go to analytics.jsonl).
class UsageAnalyticsMgr {
public:
    static constexpr const char* FILE_NAME = "usage.jsonl";
    static constexpr const char* CHANNEL = "Desktop";

    UsageAnalyticsMgr() = delete;

    // True when it started (and recorded the start).
    static bool Start(bool enabled, const std::string& appKey);
    static bool IsValidKey(const std::string& appKey);
    static std::string FilePath();
};

}  // namespace Vudura
