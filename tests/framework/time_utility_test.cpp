/*
 * Checks the time helpers against fixed values: clock texts, durations split into units and joined
 * again, clock hand angles, and dates counted from the epoch. Most inputs are plain numbers or a
 * hand-filled clock, so the results do not depend on when the tests run. The date test also
 * depends on the process time zone, which ScopedZone sets for each case and then restores. The
 * last test reads the real clock and therefore allows a tolerance.
 */
#include "framework/timing/TimeUtility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using Vudura::TimeUtility;

// 3723000 ms is 3723 s, or 1 h 2 min 3 s. The second format leaves the hours out, so exactly 25
// hours reads 00:00, and a negative time puts one sign before the whole text.
TEST(TimeUtilityTest, ClockTextsOfMilliseconds) {
    const struct {
        std::int64_t ms;
        const char* format1;
        const char* format2;
    } cases[] = {
        {3723000, "01:02:03", "02:03"},
        {90000000, "25:00:00", "00:00"},  // hours run past a day
        {0, "00:00:00", "00:00"},
        {59999, "00:00:59", "00:59"},      // partial seconds are dropped
        {360000000, "100:00:00", "00:00"},
        {-61000, "-00:01:01", "-01:01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeUtility::format_1(c.ms), c.format1) << c.ms;
        EXPECT_EQ(TimeUtility::format_2(c.ms), c.format2) << c.ms;
    }
}

TEST(TimeUtilityTest, TimeNumbersUpToNineGetALeadingZero) {
    const struct {
        std::int64_t t;
        const char* text;
    } cases[] = {{0, "00"}, {9, "09"}, {10, "10"}, {59, "59"}, {123, "123"}};
    for (const auto& c : cases) EXPECT_EQ(TimeUtility::formatTimeNum(c.t), c.text);
}

TEST(TimeUtilityTest, DurationsSplitIntoUnitsAndBack) {
    // The three sub-second fields are the same fraction at different resolutions, not successive
    // digits: .456 gives 4, 45 and 456. Converting back must count it once, since adding all three
    // would give 1.306 s.
    const TimeUtility::Units u = TimeUtility::TimeToUnits(3723.456f);
    EXPECT_EQ(u.hours, 1);
    EXPECT_EQ(u.minutes, 2);
    EXPECT_EQ(u.seconds, 3);
    EXPECT_EQ(u.deciSeconds, 4);
    EXPECT_EQ(u.centiSeconds, 45);
    EXPECT_EQ(u.milliSeconds, 456);
    EXPECT_NEAR(TimeUtility::UnitsToSeconds(u), 3723.456f, 0.001f);

    // A value a float cannot hold exactly still reads as the intended tenths.
    EXPECT_EQ(TimeUtility::TimeToUnits(1.3f).deciSeconds, 3);
    EXPECT_EQ(TimeUtility::TimeToUnits(90000.0f).hours, 25);
}

// A unit that is not chosen is dropped, not carried into the next one: 3723.456 s without hours
// and minutes starts at 03. Milliseconds are padded to three digits, tenths stay a single digit.
TEST(TimeUtilityTest, TimeToStringJoinsTheChosenUnits) {
    const struct {
        float seconds;
        bool h, m, s, tenths, hundredths, ms;
        const char* delimiter;
        const char* text;
    } cases[] = {
        {3723.456f, true, true, true, false, false, false, ":", "01:02:03"},
        {3723.456f, false, true, true, true, false, false, ":", "02:03:4"},
        {3723.456f, false, false, true, false, true, false, ".", "03.45"},
        {3723.456f, false, false, false, false, false, true, ":", "456"},
        {5.007f, false, true, true, false, false, true, " - ", "00 - 05 - 007"},
        {5.0f, false, false, false, false, false, false, ":", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeUtility::TimeToString(c.seconds, c.h, c.m, c.s, c.tenths, c.hundredths, c.ms, c.delimiter),
                  c.text);
}

TEST(TimeUtilityTest, ClockHandAngles) {
    struct Case {
        bool h, m, s, ms;
        TimeUtility::Degrees want;
    };
    // 3:30:15.5
    const float t = 3 * 3600 + 30 * 60 + 15.5f;
    // Hands move on with the smaller units that are switched on. With 15.5 s past, the minute hand
    // stands at 180 + 1.5 degrees, and the half second adds 0.05 only with milliseconds on. In the
    // last case hours are off, yet 30 minutes still turn the hour hand by 15.
    const Case cases[] = {
        {true, true, true, true, {90 + 15 + 0.125f, 180 + 1.5f + 0.05f, 90 + 3, 180}},
        {true, true, true, false, {90 + 15 + 0.125f, 180 + 1.5f, 90, 0}},
        {true, false, false, false, {90, 0, 0, 0}},
        {false, true, false, false, {15, 180, 0, 0}},
    };
    for (const Case& c : cases) {
        const TimeUtility::Degrees d = TimeUtility::TimeToDegrees(t, c.h, c.m, c.s, c.ms);
        EXPECT_FLOAT_EQ(d.hours, c.want.hours);
        EXPECT_FLOAT_EQ(d.minutes, c.want.minutes);
        EXPECT_FLOAT_EQ(d.seconds, c.want.seconds);
        EXPECT_FLOAT_EQ(d.milliSeconds, c.want.milliSeconds);
    }
}

TEST(TimeUtilityTest, ClockTimeOfDayKeepsItsMilliseconds) {
    engine::DateTime clock;
    clock.hour = 23;
    clock.minute = 59;
    clock.second = 58;
    clock.millisecond = 987;

    const TimeUtility::Units u = TimeUtility::SystemTimeToUnits(clock);
    EXPECT_EQ(u.hours, 23);
    EXPECT_EQ(u.minutes, 59);
    EXPECT_EQ(u.seconds, 58);
    EXPECT_EQ(u.deciSeconds, 9);
    EXPECT_EQ(u.centiSeconds, 98);
    EXPECT_EQ(u.milliSeconds, 987);
    // Near 86398 neighbouring floats lie about 0.008 apart, so the milliseconds survive only
    // roughly.
    EXPECT_NEAR(TimeUtility::SystemTimeToSeconds(clock), 86398.987f, 0.01f);
    EXPECT_EQ(TimeUtility::SystemTimeToString(clock, true, true, true, false, false, true), "23:59:58:987");

    // The flag lets the milliseconds move the second hand: 987 ms add 5.922 degrees to the 348 of
    // a ticking hand.
    const TimeUtility::Degrees smooth = TimeUtility::SystemTimeToDegrees(clock, true);
    const TimeUtility::Degrees ticking = TimeUtility::SystemTimeToDegrees(clock, false);
    EXPECT_FLOAT_EQ(ticking.seconds, 58 * 6.0f);
    EXPECT_FLOAT_EQ(smooth.seconds, 58 * 6.0f + 987 * 0.006f);
    EXPECT_FLOAT_EQ(smooth.milliSeconds, 987 * 0.36f);
}

// Runs with a fixed zone and restores the previous one.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        // Copied into a string at once, because the setenv below may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedZone() {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library has to read TZ again, or local times would stay in the test's zone.
        tzset();
    }

private:
    // Empty when TZ was not set, which the destructor restores by unsetting it rather than by
    // writing a blank value.
    std::optional<std::string> m_old;
};

// The result is local midnight arithmetic on the epoch's own offset: 1688000000 is 00:53:20 UTC on
// 29 June, and five hours less gives 19:53:20 the day before. Week days count from Sunday as 0, so
// the epoch's Thursday is 4.
TEST(TimeUtilityTest, GetDateTimeAddsSecondsToTheLocalEpoch) {
    const struct {
        const char* zone;
        std::int64_t seconds;
        const char* text;
        int dayOfWeek;
    } cases[] = {
        {"UTC0", 0, "1970-01-01 00:00:00", 4},
        {"UTC0", 1700000000, "2023-11-14 22:13:20", 2},
        {"EST5EDT", 0, "1969-12-31 19:00:00", 3},
        // The offset of 1970 holds all year: no daylight-saving hour in June.
        {"EST5EDT", 1688000000, "2023-06-28 19:53:20", 3},
    };
    for (const auto& c : cases) {
        ScopedZone zone(c.zone);
        const engine::DateTime d = TimeUtility::GetDateTime(c.seconds);
        EXPECT_EQ(d.Format("yyyy-MM-dd HH:mm:ss"), c.text) << c.zone << " " << c.seconds;
        EXPECT_EQ(d.dayOfWeek, c.dayOfWeek) << c.zone << " " << c.seconds;
    }
}

TEST(TimeUtilityTest, NowCountsFromTheUnixEpochInMilliseconds) {
    const std::int64_t ms = TimeUtility::ClientNow();
    const std::int64_t s = TimeUtility::ClientNowSeconds();
    const std::int64_t wall = static_cast<std::int64_t>(std::time(nullptr));
    // The clocks are read one after another, so a second may tick over between the reads.
    EXPECT_LE(std::abs(ms / 1000 - wall), 2);
    EXPECT_LE(std::abs(s - wall), 2);
    EXPECT_LE(std::abs(TimeUtility::Now() - ms), 2000);
}

}  // namespace
