#pragma once

#include <string>

namespace game {

// The timed sequences that take the player from the hall into a level: the hall slides away at
// once, the in-game screen comes up at 1.1 s with the level's number and time, and the board is
// built (or the guided level laid out) and the clock started a little later.
class HallLevelStarter {
public:
    static constexpr float SHOW_GAME_DELAY = 1.1f;
    static constexpr float START_LEVEL_DELAY = 2.1f;
    // The start button's guided path starts the board sooner than the list's replay button.
    static constexpr float START_GUIDER_FROM_HALL_DELAY = 1.9f;
    static constexpr float START_GUIDER_FROM_LIST_DELAY = 2.1f;
    static constexpr int GUIDER_SECONDS = 180;

    HallLevelStarter() = delete;

    // Level n pressed in the level list, in the state the list showed it ("passed"/"passing").
    static void StartLevel(int levelId, const std::string& state);
    // The guided first level: from the hall's start button (after its click) or from the
    // list's replay button.
    static void StartGuidedFromHall();
    static void StartGuidedFromList();
    // The level's time limit: the chapter table's Time, or the shape record's allTime when the
    // table has no row for the level (a level without a row must still be playable).
    static int LevelSeconds(int levelId);

private:
    static void StartGuided(float startDelay);
};

}  // namespace game
