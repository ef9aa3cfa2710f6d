#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace game {

class Card3D;
class Card3DMgr;
class RayCastHitControl;

// Plays a board to its end the way a player would, through the pointer: it taps the screen
// where a ray reaches a block of a pair it can see, and when no pair can be reached it drags
// the board round to look at another side. It runs the same with or without a window, since
// its taps and drags go into the engine's input queue.
//
// It gives up (stuck) when the board shows no blocks, when many turns in a row bring no
// reachable pair, when taps stop picking, or after a long time without a win.
class BoardAutoPlayer final : public engine::Component {
public:
    struct Result {
        bool won = false;
        float seconds = 0.0f;  // game time from the start to the last pair
        std::string reason;    // why it is stuck
        int turns = 0;         // drags it made to bring pairs into reach
    };

    // Turns in a row without an eliminated pair before giving up.
    static constexpr int MAX_FRUITLESS_TURNS = 48;
    // Taps in a row that change nothing before giving up.
    static constexpr int MAX_FRUITLESS_TAPS = 24;
    static constexpr float GIVE_UP_SECONDS = 1200.0f;

    // Starts playing the board that `control` and `mgr` run (already asked to build), timing
    // from now. `onFinished` runs once, in the frame the outcome is known.
    void Play(RayCastHitControl* control, Card3DMgr* mgr, std::function<void(const Result&)> onFinished);

    bool Finished() const { return m_result.has_value(); }
    const std::optional<Result>& result() const { return m_result; }

    // Where on the screen a tap would pick this block (a ray through it hits the block's body
    // first), trying its faces that look towards the camera; none when nothing of it can be hit.
    static std::optional<glm::vec2> PickPoint(const Card3D& card);

    std::string TypeName() const override { return "BoardAutoPlayer"; }

protected:
    void Update() override;

private:
    enum class Phase { Idle, Dragging, Done };

    bool BoardSettled() const;
    // A tap at a block of a pair (or at the partner of the selected block); false when no pair
    // can be reached from here.
    bool TapTowardsAPair();
    void StartTurn();
    void ContinueTurn();
    void Finish(Result result);

    engine::Ref<RayCastHitControl> m_control;
    engine::Ref<Card3DMgr> m_mgr;
    std::function<void(const Result&)> m_onFinished;
    std::optional<Result> m_result;
    Phase m_phase = Phase::Done;
    float m_startTime = 0.0f;
    float m_wonAt = -1.0f;
    int m_waitFrames = 0;
    int m_fruitlessTurns = 0;
    int m_fruitlessTaps = 0;
    size_t m_lastBlockCount = 0;
    int m_turnIndex = 0;  // turns made so far
    int m_dragFrame = 0;
    glm::vec2 m_dragAt{0.0f};
    glm::vec2 m_dragStep{0.0f};
};

}  // namespace game
