#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Local calendar time, as the clock on the wall shows it.
struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 4;  // 0 = Sunday; 1970-01-01 was a Thursday

    static DateTime Now();     // local zone
    static DateTime UtcNow();
    // Seconds since the Unix epoch, converted to the local zone.
    static DateTime FromUnixSecondsLocal(std::int64_t seconds);
    // strftime-like but with the handful of fields the game prints: yyyy MM dd HH hh mm ss fff.
    std::string Format(const std::string& pattern) const;
};

// The clocks of the running engine. All values are read through static accessors so game code
// reads like any engine's ("Time::time()"); the frame loop is the only writer.
class Time {
public:
    // Scaled game time in seconds since start; frame delta scaled and unscaled.
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    // Wall-clock seconds since the engine started; headless runs report stepped time so they
    // stay deterministic.
    static float realtimeSinceStartup();
    static std::int64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Frame-loop side.
    struct State {
        double time = 0, unscaledTime = 0, realtime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        std::int64_t frameCount = 0;
        int targetFrameRate = 60;
    };
    static State& Mutable();
    static void Reset();
};

}  // namespace engine
