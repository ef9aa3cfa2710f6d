#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace Vudura {
class UIMgr;
}  // namespace Vudura

namespace game {

class BoardAutoPlayer;
class LoadingUIMgrBehaviour;
class TestGameMainUIView;

// Plays the shipped game from the hall the way a player would: it taps the real buttons of the
// real screens (start, the level list, the tutorial's blocks and turns, the victory screen's
// next level) and hands each level's board to BoardAutoPlayer. Nothing is called behind the
// screens' backs, so a button that stops working stops the bot too, with the reason.
class GameAutoPlayer final : public engine::Component {
public:
    struct LevelResult {
        int level = 0;
        bool won = false;
        int stars = 0;
        float secondsLeft = 0.0f;  // on the level clock when the last pair went
        std::string reason;        // why it was not won
    };
    using LevelHandler = std::function<void(const LevelResult&)>;
    // All levels won; otherwise `reason` says where it stopped.
    using FinishHandler = std::function<void(bool allWon, const std::string& reason)>;

    // How long a screen may take to answer a tap before the bot gives up on it.
    static constexpr float SCREEN_TIMEOUT = 8.0f;
    // How long the tutorial may take in all.
    static constexpr float TUTORIAL_TIMEOUT = 120.0f;

    // Asked to save a picture of the screen as it is now, under a name such as "hall" or
    // "tutorial_step3"; the picture is taken when the frame is drawn.
    using SnapshotHandler = std::function<void(const std::string& name)>;

    // Starts from the hall as the start-up scene shows it; levels first..last in order.
    void Play(int firstLevel, int lastLevel, LevelHandler onLevel, FinishHandler onFinished);
    // With a handler the bot also shows every screen once for it: the hall, the level list, each
    // tutorial step, each level and its victory, the settings and debug panels opened over the
    // first level, and at the end a level left to run out of time for the failure popup.
    void SetSnapshots(SnapshotHandler handler) { m_snapshot = std::move(handler); }

    bool Finished() const { return m_finished; }
    bool PlayedTutorial() const { return m_playedTutorial; }
    const std::vector<LevelResult>& Results() const { return m_results; }

    std::string TypeName() const override { return "GameAutoPlayer"; }

private:
    engine::Routine Run();
    engine::Routine PlayTutorial();
    engine::Routine OpenLevelFromHall(int level);
    engine::Routine BackToHall();
    // Lets the screen settle, then asks for a picture of it.
    engine::Routine Snap(std::string name, float settleSeconds = 0.8f);
    // The settings and debug panels over the running level, each closed again.
    engine::Routine TourPanels();
    // The in-game aids on the running level, each put back: the armed gold finger, a hint and
    // the clock's last-seconds warning (the time is set low for the picture and then restored).
    engine::Routine TourPlayAids();
    // Starts the next level from the victory screen and lets its clock run out.
    engine::Routine TourFailure();
    engine::Routine PlayBoard(int level);
    // Taps `object` once it can be tapped and has stopped moving, until `answered` holds.
    engine::Routine Tap(std::function<engine::GameObject*()> object, std::function<bool()> answered, std::string what);
    // Drags across the board in steps of `step` pixels a frame until `answered` holds.
    engine::Routine Drag(glm::vec2 step, std::function<bool()> answered, std::string what);

    void Fail(std::string reason);
    bool Failed() const { return !m_failure.empty(); }
    Vudura::UIMgr* Screens() const;
    bool Shown(int viewId) const;
    engine::GameObject* ViewRoot(int viewId) const;
    engine::GameObject* ViewControl(int viewId, const std::string& key) const;
    TestGameMainUIView* Hud() const;

    int m_firstLevel = 1;
    int m_lastLevel = 1;
    LevelHandler m_onLevel;
    FinishHandler m_onFinished;
    SnapshotHandler m_snapshot;
    bool m_finished = false;
    mutable engine::Ref<LoadingUIMgrBehaviour> m_screensHost;
    bool m_playedTutorial = false;
    bool m_snappedList = false;
    bool m_touredPanels = false;
    std::string m_failure;
    std::vector<LevelResult> m_results;
    engine::Ref<BoardAutoPlayer> m_boardBot;
};

}  // namespace game
