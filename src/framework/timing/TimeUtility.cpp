/*
 * Converts between milliseconds, seconds, calendar dates, clock text and the angles of clock
 * hands. Float durations and clock times are first split into Units, and text and degrees are then
 * built from those, so both share the same formatting and angle code. Dates are computed with
 * integer arithmetic on days, with the local zone added as a fixed offset before the split.
 */
#include "framework/timing/TimeUtility.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace Vudura {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (Howard Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // The year is counted from March, which puts the leap day at its end; January and February
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to make the 400-year era
    // round down: -1 gives era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Days since 1 March; 1 January gives (153 * 10 + 2) / 5 = 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 moves the zero to 1970-01-01: there era 4 and doe 135080
    // make 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

engine::DateTime CivilFromSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Times before 1970 leave a negative remainder; borrowing a day keeps the clock in range, so
    // -1 becomes 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days passed before dividing by 365. On the era's last day, 146096, this
    // gives 145999 / 365 = 399; without the final term it would be 400, outside the era.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    engine::DateTime out;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp is 0 for March and 10 for January. The month must be set before the year, which adds one
    // back for January and February.
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    out.millisecond = 0;
    // 1970-01-01 was a Thursday.
    out.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7);
    return out;
}

std::string Padded(int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

std::string ClockText(std::int64_t ms, bool withHours) {
    std::string sign;
    if (ms < 0) {
        sign = "-";
        ms = -ms;
    }
    // Parts of a second are dropped. 3725999 ms becomes 3725 s, so 01:02:05 with hours and 02:05
    // without, where whole hours disappear.
    const std::int64_t totalSeconds = ms / TimeUtility::MS_PER_SECOND;
    std::string text = TimeUtility::formatTimeNum(totalSeconds / 60 % 60) + ":" +
                       TimeUtility::formatTimeNum(totalSeconds % 60);
    if (withHours) text = TimeUtility::formatTimeNum(totalSeconds / 3600) + ":" + text;
    return sign + text;
}

std::string UnitsText(const TimeUtility::Units& units, bool showHours, bool showMinutes, bool showSeconds,
                      bool showTenths, bool showHundredths, bool showMilliSeconds, const std::string& delimiter) {
    std::string text;
    if (showHours) text += delimiter + TimeUtility::formatTimeNum(units.hours);
    if (showMinutes) text += delimiter + TimeUtility::formatTimeNum(units.minutes);
    if (showSeconds) text += delimiter + TimeUtility::formatTimeNum(units.seconds);
    // Tenths, hundredths and milliseconds are the same fraction at different precision, not digits
    // that follow each other: 0.257 s gives 2, 25 and 257.
    if (showTenths) text += delimiter + Padded(units.deciSeconds, 1);
    if (showHundredths) text += delimiter + Padded(units.centiSeconds, 2);
    if (showMilliSeconds) text += delimiter + Padded(units.milliSeconds, 3);
    // Removes the delimiter put before the first part. The min keeps substr from throwing when no
    // part is shown and the text is empty.
    return text.substr(std::min(text.size(), delimiter.size()));
}

TimeUtility::Degrees UnitsDegrees(const TimeUtility::Units& u, bool includeHours, bool includeMinutes,
                                  bool includeSeconds, bool includeMilliSeconds) {
    // A unit left out counts as zero, so it also stops nudging the slower hands.
    const float h = includeHours ? static_cast<float>(u.hours) : 0.0f;
    const float m = includeMinutes ? static_cast<float>(u.minutes) : 0.0f;
    const float s = includeSeconds ? static_cast<float>(u.seconds) : 0.0f;
    const float ms = includeMilliSeconds ? static_cast<float>(u.milliSeconds) : 0.0f;
    TimeUtility::Degrees degrees;
    // Degrees turned, not wrapped at a full circle: 3:30:00 gives 90 + 15 = 105, and 13:00:00
    // gives 390.
    degrees.hours = h * 30.0f + m * 0.5f + s / 120.0f;
    degrees.minutes = m * 6.0f + s * 0.1f + ms / 10000.0f;
    degrees.seconds = s * 6.0f + ms * 0.006f;
    degrees.milliSeconds = ms * 0.36f;
    return degrees;
}

}  // namespace

std::int64_t TimeUtility::ClientNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t TimeUtility::Now() { return ClientNow(); }

std::int64_t TimeUtility::ClientNowSeconds() { return ClientNow() / MS_PER_SECOND; }

engine::DateTime TimeUtility::GetDateTime(std::int64_t curSeconds) {
    // The zone offset is the one of the epoch itself; later daylight-saving changes do not
    // move the result.
    const engine::DateTime localEpoch = engine::DateTime::FromUnixSecondsLocal(0);
    // The local clock reading at second 0, as seconds: 08:00 gives 28800, while 19:00 on
    // 1969-12-31 gives -86400 + 68400 = -18000.
    const std::int64_t offset = DaysFromCivil(localEpoch.year, localEpoch.month, localEpoch.day) * 86400 +
                                localEpoch.hour * 3600 + localEpoch.minute * 60 + localEpoch.second;
    return CivilFromSeconds(offset + curSeconds);
}

std::string TimeUtility::format_1(std::int64_t ms) { return ClockText(ms, true); }

std::string TimeUtility::format_2(std::int64_t ms) { return ClockText(ms, false); }

std::string TimeUtility::formatTimeNum(std::int64_t t) { return (t <= 9 ? "0" : "") + std::to_string(t); }

TimeUtility::Units TimeUtility::TimeToUnits(float seconds) {
    // Rounded, not cut: 0.7f is slightly below 0.7 and would otherwise lose a millisecond, giving
    // 699.
    const std::int64_t totalMs = std::llround(static_cast<double>(seconds) * 1000.0);
    Units units;
    units.hours = static_cast<int>(totalMs / MS_PER_HOUR);
    units.minutes = static_cast<int>(totalMs / MS_PER_MINUTE % 60);
    units.seconds = static_cast<int>(totalMs / MS_PER_SECOND % 60);
    units.milliSeconds = static_cast<int>(totalMs % 1000);
    units.centiSeconds = units.milliSeconds / 10;
    units.deciSeconds = units.milliSeconds / 100;
    return units;
}

float TimeUtility::UnitsToSeconds(const Units& units) {
    // centiSeconds and deciSeconds repeat digits of milliSeconds and are not added. The sum is a
    // double, narrowed only at the end.
    const double seconds = units.hours * 3600.0 + units.minutes * 60.0 + units.seconds + units.milliSeconds / 1000.0;
    return static_cast<float>(seconds);
}

std::string TimeUtility::TimeToString(float seconds, bool showHours, bool showMinutes, bool showSeconds,
                                      bool showTenths, bool showHundredths, bool showMilliSeconds,
                                      const std::string& delimiter) {
    return UnitsText(TimeToUnits(seconds), showHours, showMinutes, showSeconds, showTenths, showHundredths,
                     showMilliSeconds, delimiter);
}

TimeUtility::Units TimeUtility::SystemTimeToUnits() { return SystemTimeToUnits(engine::DateTime::Now()); }

TimeUtility::Units TimeUtility::SystemTimeToUnits(const engine::DateTime& time) {
    Units units;
    units.hours = time.hour;
    units.minutes = time.minute;
    units.seconds = time.second;
    units.milliSeconds = time.millisecond;
    units.centiSeconds = time.millisecond / 10;
    units.deciSeconds = time.millisecond / 100;
    return units;
}

float TimeUtility::SystemTimeToSeconds() { return SystemTimeToSeconds(engine::DateTime::Now()); }

float TimeUtility::SystemTimeToSeconds(const engine::DateTime& time) { return UnitsToSeconds(SystemTimeToUnits(time)); }

std::string TimeUtility::SystemTimeToString(bool showHours, bool showMinutes, bool showSeconds, bool showTenths,
                                            bool showHundredths, bool showMilliSeconds, const std::string& delimiter) {
    return SystemTimeToString(engine::DateTime::Now(), showHours, showMinutes, showSeconds, showTenths,
                              showHundredths, showMilliSeconds, delimiter);
}

std::string TimeUtility::SystemTimeToString(const engine::DateTime& time, bool showHours, bool showMinutes,
                                            bool showSeconds, bool showTenths, bool showHundredths,
                                            bool showMilliSeconds, const std::string& delimiter) {
    // Straight from the clock's units: a float of seconds in the day cannot hold milliseconds.
    return UnitsText(SystemTimeToUnits(time), showHours, showMinutes, showSeconds, showTenths, showHundredths,
                     showMilliSeconds, delimiter);
}

TimeUtility::Degrees TimeUtility::TimeToDegrees(float seconds, bool includeHours, bool includeMinutes,
                                                bool includeSeconds, bool includeMilliSeconds) {
    return UnitsDegrees(TimeToUnits(seconds), includeHours, includeMinutes, includeSeconds, includeMilliSeconds);
}

TimeUtility::Degrees TimeUtility::SystemTimeToDegrees(const engine::DateTime& time, bool smooth) {
    // Without smooth the second hand moves in whole steps of 6 degrees.
    return UnitsDegrees(SystemTimeToUnits(time), true, true, true, smooth);
}

}  // namespace Vudura
