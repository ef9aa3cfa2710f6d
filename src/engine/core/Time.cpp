/*
 * Holds the engine's clock values and converts system time to calendar fields. The Time accessors
 * read one file-level state, which the frame loop advances through Mutable. DateTime is
 * independent of that state: it is filled from the system clock or a Unix time and printed by
 * Format.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

Time::State g_state;

DateTime FromTm(const std::tm& tm, int ms) {
    DateTime d;
    // std::tm counts years from 1900 and months from 0, while DateTime holds them as written on a
    // calendar.
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.millisecond = ms;
    d.dayOfWeek = tm.tm_wday;
    return d;
}

DateTime FromSystemClock(bool local) {
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Seconds and milliseconds are split from one reading of the clock, so they cannot disagree
    // across a second boundary.
    std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    if (local)
        localtime_r(&t, &tm);
    else
        gmtime_r(&t, &tm);
    return FromTm(tm, static_cast<int>(ms % 1000));
}

std::string Pad(int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

}  // namespace

DateTime DateTime::Now() { return FromSystemClock(true); }
DateTime DateTime::UtcNow() { return FromSystemClock(false); }

DateTime DateTime::FromUnixSecondsLocal(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm, 0);
}

std::string DateTime::Format(const std::string& pattern) const {
    struct Field { const char* token; int value; int width; };
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    const Field fields[] = {{"yyyy", year, 4}, {"MM", month, 2}, {"dd", day, 2}, {"HH", hour, 2},
                            {"hh", hour12, 2},  {"mm", minute, 2}, {"ss", second, 2}, {"fff", millisecond, 3}};
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        bool matched = false;
        // Tokens are tried at each position and are case-sensitive: "MM" is the month, "mm" the
        // minute. Unmatched characters are copied, so "HH:mm" at 9:05 gives "09:05".
        for (const Field& f : fields) {
            size_t len = std::char_traits<char>::length(f.token);
            if (pattern.compare(i, len, f.token) == 0) {
                out += Pad(f.value, f.width);
                i += len;
                matched = true;
                break;
            }
        }
        if (!matched) out += pattern[i++];
    }
    return out;
}

// The running total is kept as a double and narrowed only on reading, so small frame steps are not
// lost from the sum in a long run.
float Time::time() { return static_cast<float>(g_state.time); }
float Time::deltaTime() { return g_state.deltaTime; }
float Time::unscaledTime() { return static_cast<float>(g_state.unscaledTime); }
float Time::unscaledDeltaTime() { return g_state.unscaledDeltaTime; }
float Time::timeScale() { return g_state.timeScale; }
// A negative scale becomes 0, which stops scaled time instead of running it backwards.
void Time::SetTimeScale(float scale) { g_state.timeScale = std::max(0.0f, scale); }
float Time::realtimeSinceStartup() { return static_cast<float>(g_state.realtime); }
std::int64_t Time::frameCount() { return g_state.frameCount; }
int Time::targetFrameRate() { return g_state.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { g_state.targetFrameRate = fps; }
Time::State& Time::Mutable() { return g_state; }
// Also puts the time scale back to 1 and the target frame rate back to 60.
void Time::Reset() { g_state = State{}; }

}  // namespace engine
