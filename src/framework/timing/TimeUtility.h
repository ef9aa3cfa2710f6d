#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Time.h"

namespace Vudura {

// Time conversions and clock texts: epoch milliseconds, "hh:mm:ss" texts of durations, a
// duration or the time of day split into units, and the angles of clock hands.
class TimeUtility {
public:
    // A duration or a time of day split up. The sub-second fields each hold the whole
    // fraction of the second in their unit (1.234 s: deciSeconds 2, centiSeconds 23,
    // milliSeconds 234).
    struct Units {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        int deciSeconds = 0;
        int centiSeconds = 0;
        int milliSeconds = 0;
    };

    // Angles in degrees of the four hands of a clock.
    struct Degrees {
        float hours = 0.0f;
        float minutes = 0.0f;
        float seconds = 0.0f;
        float milliSeconds = 0.0f;
    };

    // .NET ticks (100 ns since 0001-01-01) of 1970-01-01 00:00:00 UTC.
    static constexpr std::int64_t epoch = 621355968000000000LL;

    static constexpr int DAYS_OF_WEEK = 7;
    static constexpr int HOURS_PER_DAY = 24;
    static constexpr int SECONDS_PER_HOUR = 3600;
    static constexpr std::int64_t MS_PER_SECOND = 1000;
    static constexpr std::int64_t MS_PER_MINUTE = 60000;
    static constexpr std::int64_t MS_PER_HOUR = 3600000;
    static constexpr std::int64_t MS_PER_DAY = 86400000;
    static constexpr std::int64_t MS_PER_MONTH = 30 * MS_PER_DAY;
    static constexpr std::int64_t MS_PER_YEAR = 12 * MS_PER_MONTH;

    TimeUtility() = delete;

    // Milliseconds since the Unix epoch, from the current UTC time.
    static std::int64_t ClientNow();
    static std::int64_t Now();
    static std::int64_t ClientNowSeconds();
    // Local date-time of the epoch plus `curSeconds` (the zone offset of 1970 applies).
    static engine::DateTime GetDateTime(std::int64_t curSeconds);

    // "hh:mm:ss", hours not wrapped at 24 ("25:00:00").
    static std::string format_1(std::int64_t ms);
    // "mm:ss", the last two fields of format_1.
    static std::string format_2(std::int64_t ms);
    // Decimal, with a leading "0" for values up to 9.
    static std::string formatTimeNum(std::int64_t t);

    // Seconds are taken to the nearest millisecond; hours are not wrapped.
    static Units TimeToUnits(float seconds);
    // Whole units plus milliSeconds (the finer sub-second fields are views of it).
    static float UnitsToSeconds(const Units& units);
    // The chosen units joined by `delimiter`: hours, minutes and seconds with two digits or
    // more, tenths one digit, hundredths two, milliseconds three.
    static std::string TimeToString(float seconds, bool showHours, bool showMinutes, bool showSeconds,
                                    bool showTenths, bool showHundredths, bool showMilliSeconds,
                                    const std::string& delimiter = ":");

    // The local clock time of day; the forms taking a DateTime read that one instead.
    static Units SystemTimeToUnits();
    static Units SystemTimeToUnits(const engine::DateTime& time);
    static float SystemTimeToSeconds();
    static float SystemTimeToSeconds(const engine::DateTime& time);
    static std::string SystemTimeToString(bool showHours, bool showMinutes, bool showSeconds, bool showTenths,
                                          bool showHundredths, bool showMilliSeconds,
                                          const std::string& delimiter = ":");
    static std::string SystemTimeToString(const engine::DateTime& time, bool showHours, bool showMinutes,
                                          bool showSeconds, bool showTenths, bool showHundredths,
                                          bool showMilliSeconds, const std::string& delimiter = ":");

    // Hand angles of a duration; each include flag says whether that unit counts, so with
    // every flag set the hands sweep smoothly and without the finer units they step.
    static Degrees TimeToDegrees(float seconds, bool includeHours, bool includeMinutes, bool includeSeconds,
                                 bool includeMilliSeconds);
    // Hand angles of a clock time; a smooth clock counts milliseconds, so its seconds hand
    // sweeps instead of ticking.
    static Degrees SystemTimeToDegrees(const engine::DateTime& time, bool smooth);
};

}  // namespace Vudura
