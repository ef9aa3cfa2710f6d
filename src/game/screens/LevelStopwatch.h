#pragma once

namespace game {

// How long the player has been playing the current level: the level clock's own events drive it
// ("CHANGE_TIME" sets a level's time, so a new attempt starts from zero; "START_TIME_UPDATE"
// runs and stops it), so pauses, the settings popup and the victory's stopped clock are left
// out. Seconds added to the clock by cleared pairs are play time like any other: the player's
// time is what the stopwatch reads, not what the level clock shows.
class LevelStopwatch {
public:
    LevelStopwatch();
    ~LevelStopwatch();
    LevelStopwatch(const LevelStopwatch&) = delete;
    LevelStopwatch& operator=(const LevelStopwatch&) = delete;

    // Game seconds since the current attempt's clock was set, while it ran.
    float ElapsedSeconds() const;
    bool Running() const { return m_running; }

private:
    void Restart();
    void SetRunning(bool run);

    float m_banked = 0.0f;
    float m_since = 0.0f;
    bool m_running = false;
};

}  // namespace game
