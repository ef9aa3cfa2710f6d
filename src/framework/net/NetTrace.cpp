#include "framework/net/NetTrace.h"

#include <ctime>
#include <string>

#include "engine/core/Log.h"

namespace Vudura {

void NetTrace::Write(std::string_view text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // "hh" is the twelve-hour clock, as the trace has always shown it.
    std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %I:%M:%S ", &local);
    engine::Log::Info("<color=#E58000FF>" + std::string(stamp) + std::string(text) + "</color>");
}

}  // namespace Vudura
