/*
 * Records a game start as one JSON line appended to a file in the data folder. Start checks the
 * switch, the key and the path in that order, and returns true only once the line is written.
 */
#include "framework/sdk/UsageAnalyticsMgr.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/LineAppender.h"
#include "engine/io/Paths.h"

namespace Vudura {

bool UsageAnalyticsMgr::IsValidKey(const std::string& appKey) {
    if (appKey.size() != 24) return false;
    // The cast matters: isxdigit is undefined for negative char values, which non-ASCII bytes can
    // be.
    for (char c : appKey)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string UsageAnalyticsMgr::FilePath() {
    const std::string& dir = engine::Paths::DataDir();
    if (dir.empty()) return "";
    return dir.back() == '/' ? dir + FILE_NAME : dir + "/" + FILE_NAME;
}

bool UsageAnalyticsMgr::Start(bool enabled, const std::string& appKey) {
    if (!enabled) return false;
    if (!IsValidKey(appKey)) {
        // The key is a secret: the log says only that it is missing or malformed.
        engine::Log::Warning("usage analytics: on, but \"UsageAnalyticsKey\" is not 24 hexadecimal digits; not started");
        return false;
    }
    const std::string path = FilePath();
    // Without a data folder the path is empty, and the start is refused without a log line.
    if (path.empty()) return false;
    // Ordered, so the fields stay in the order set below.
    nlohmann::ordered_json line;
    line["time"] = engine::DateTime::Now().Format("yyyy-MM-dd HH:mm:ss");
    line["event"] = "start";
    line["channel"] = CHANNEL;
    line["version"] = CUBEPAIRS_VERSION;
    std::string error;
    if (!engine::LineAppender::Append(path, line.dump(), &error)) {
        engine::Log::Warning("usage analytics: not recorded (" + error + ")");
        return false;
    }
    engine::Log::Info("usage analytics: started; kept in " + path + ", never sent");
    return true;
}

}  // namespace Vudura
