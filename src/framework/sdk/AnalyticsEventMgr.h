#pragma once

#include <map>
#include <string>

#include "engine/core/Time.h"

namespace Vudura {

// Sends the game's analytics events: an event name and, when there is one, a single string value
// under "_" (level events carry "Level_ID:" + the level id).
//
// The events go to a local sink, never over the network: one JSON line per event,
//   {"time":"2024-05-01 13:45:07","name":"Level_Completed","values":{"_":"Level_ID:3"}}
// appended to analytics.jsonl in the data folder, "values" being {} for an event without one.
// The time is the local wall clock. Every line is appended whole or not at all, so a crash or a
// second running game never leaves a broken or mixed line. A file that cannot be written costs
// one log line per outage and the event; play goes on.
class AnalyticsEventMgr {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr const char* VALUE_KEY = "_";
    static constexpr const char* TIME_FORMAT = "yyyy-MM-dd HH:mm:ss";

    AnalyticsEventMgr() = delete;

    // dict is accepted for the callers that pass extra values, but the service takes only the
    // one value, so it is not written.
    static void SendAnalyticsEvent(const std::string& strContent, const std::string& iLevelID = "",
                                   const std::map<std::string, std::string>& dict = {});

    // The file events go to, or "" while no data folder is set.
    static std::string FilePath();
    // The line written for one event (without the line break).
    static std::string EventLine(const engine::DateTime& time, const std::string& strContent,
                                 const std::string& iLevelID);
};

}  // namespace Vudura
