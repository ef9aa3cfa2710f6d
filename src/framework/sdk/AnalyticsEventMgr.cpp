#include "framework/sdk/AnalyticsEventMgr.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/LineAppender.h"
#include "engine/io/Paths.h"
#include "framework/messaging/Singleton.h"

namespace Vudura {
namespace {

// Whether the current outage has been logged; a successful append ends the outage.
bool& FailureLoggedSlot() {
    static bool logged = false;
    return logged;
}

const bool kFailureLoggedReset = [] {
    SingletonRegistry::RegisterReset([] { FailureLoggedSlot() = false; });
    return true;
}();

void ReportFailure(const std::string& reason) {
    if (FailureLoggedSlot()) return;
    FailureLoggedSlot() = true;
    engine::Log::Warning("analytics events are not recorded (" + reason + "); the game goes on without them");
}

}  // namespace

std::string AnalyticsEventMgr::FilePath() {
    const std::string& dir = engine::Paths::DataDir();
    if (dir.empty()) return "";
    return dir.back() == '/' ? dir + FILE_NAME : dir + "/" + FILE_NAME;
}

std::string AnalyticsEventMgr::EventLine(const engine::DateTime& time, const std::string& strContent,
                                         const std::string& iLevelID) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = time.Format(TIME_FORMAT);
    line["name"] = strContent;
    line["values"] = nlohmann::ordered_json::object();
    if (!iLevelID.empty()) line["values"][VALUE_KEY] = iLevelID;
    // Names and values come from the game's own texts, but one broken byte must not cost the
    // event: invalid UTF-8 is written as U+FFFD. The serializer escapes line breaks, so the
    // event stays on one line.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsEventMgr::SendAnalyticsEvent(const std::string& strContent, const std::string& iLevelID,
                                           const std::map<std::string, std::string>& /*dict*/) {
    const std::string path = FilePath();
    if (path.empty()) {
        ReportFailure("no data folder is set");
        return;
    }
    std::string error;
    if (!engine::LineAppender::Append(path, EventLine(engine::DateTime::Now(), strContent, iLevelID), &error)) {
        ReportFailure(error);
        return;
    }
    FailureLoggedSlot() = false;
}

}  // namespace Vudura
