#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "framework/messaging/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class Card3D;
class Card3DMgr;

// Turns the player's pointer into play, on the game area (the parent of the board). Each
// frame: a press that starts over the interface is ignored until it ends; a drag turns the game
// area (and it keeps turning a little after release); a short tap casts a ray and picks the
// block it hits first. Two picks of the same picture eliminate the pair; the last pair starts
// the victory sequence. The props (shuffle, gold finger, hint) share its selection state.
//
// Template properties: "cardMgr" (the board manager) and "rotateObj" (the object a drag turns);
// left out, they are the board manager below and this object.
class RayCastHitControl final : public engine::Component {
public:
    static constexpr float RELEASE_TURN_SECONDS = 0.5f;
    static constexpr float RELEASE_TURN_MAX_DEGREES = 180.0f;
    // Frames a press may be held and still pick.
    static constexpr int LONG_PRESS_FRAMES = 60;
    static constexpr float VICTORY_DELAY_SECONDS = 1.5f;

    // The current press started over an interface element.
    bool m_bIsClickInUI = false;

    // Gives the eliminated blocks back to the pool and forgets them (end of a level).
    void DestroyAllBlocksInDestroyList();
    // Drops the eliminated blocks from the list without giving them back (the board was reset
    // and the pool has them already).
    void ForgetEliminated() { listDestoryCard.clear(); }

    // Props. The caller sets DynamicData::bIsRearranging before a shuffle; with fewer than two
    // blocks left there is nothing to shuffle and the flag is cleared at once.
    void Rearrange3DBlocks();
    // A shuffle would move something (two blocks or more on the board).
    bool CanRearrange() const;
    // Drops a half-made selection.
    void EmptyPreCard();
    // A gold finger can be used: the board is not empty.
    bool IsGoldFinger() const;
    void ShakeCard3D();
    void KillShakeAnim();
    // Disarms an armed gold finger without using it: the blocks stop shaking, a selected block
    // goes on shaking as a selection does.
    void DisarmGoldFinger();
    // Shows the earliest matching pair in board order; shows nothing when there is none.
    void Tip();
    // The hint a player asks for: the first pair in board order whose two blocks a tap can pick
    // from where the board stands now; when no pair is in reach, the earliest selectable pair
    // (a turn brings it round). A half-made selection is dropped first, so the two hinted blocks
    // are the only ones marked. False, and nothing changes, when a hint is shown already or no
    // pair is left.
    bool ShowPickableTip();
    // Where on the screen a tap picks this block (a ray through the point hits the block's body
    // first, and no interface element covers the point), trying its faces that look towards the
    // camera; none when nothing of it can be hit.
    static std::optional<glm::vec2> PickPoint(const Card3D& card);
    Card3D* GetShowTip() const;
    // No hint is shown.
    bool IsTip() const;

    // Body of the block waiting for its partner, or null.
    engine::GameObject* FirstSelected() const { return m_FirstSelectedObject.Get(); }
    engine::GameObject* LastHit() const { return raycastClickedObj.Get(); }
    const std::array<engine::Ref<Card3D>, 2>& ShowTipPair() const { return showTip; }
    const std::vector<engine::Ref<engine::GameObject>>& DestroyList() const { return listDestoryCard; }
    Card3DMgr* CardMgr() const { return cardMgr.Get(); }
    engine::GameObject* RotateObj() const { return rotateObj.Get(); }
    bool IsRotating() const { return m_bIsRotate; }
    int PressFrames() const { return m_iTimeer; }

    // The tutorial guide's hooks: whether the tutorial runs, its checks of a turn (true when
    // they completed a step, which then takes the place of the tap), and its step after a
    // matched pair. Without a guide the board plays as outside the tutorial.
    void SetGuideHooks(std::function<bool()> inGuide, std::function<bool()> rotationStep,
                       std::function<void()> pairStep);
    // Told of a tap while the tutorial asks for a turn, which the tap cannot do: the guide
    // shows again what it asks.
    // The tutorial runs on this board (its props are off meanwhile).
    bool InGuide() const;
    void SetGuideIgnoredTapHook(std::function<void()> ignoredTap) { m_guideIgnoredTap = std::move(ignoredTap); }
    void SetRandomSeed(std::uint32_t seed) { m_random.seed(seed); }
    // Told when a pick uses an armed gold finger, with whether a pair went (the prop is spent
    // only then). The finger is disarmed already.
    void SetGoldFingerHook(std::function<void(bool removed)> acted) { m_goldFingerActed = std::move(acted); }
    // World point between the two blocks of the pair being eliminated, while its "ADD_TIME"
    // is sent; none at any other time.
    std::optional<glm::vec3> EliminatingPairCentre() const { return m_eliminatingCentre; }

    std::string TypeName() const override { return "RayCastHitControl"; }
    void Deserialize(const engine::PropertyReader& reader) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool PointerOverUi() const;
    void TurnStep();
    void TapStep();
    void Pick(engine::GameObject* hitObject, Card3D* card);
    void Match(engine::GameObject* secondBody, Card3D* second);
    void SetEliminate(Card3D* first, Card3D* second);
    void Victory();
    // True when the picked block and a partner were removed.
    bool TriggerGoldFinger(Card3D* picked);
    void ClearTipShow();
    void ResetTipShow();
    bool HintShown() const;
    void EmptyShowTip();
    void OnClearShowTip(const Vudura::ObjectArray& args);
    // Takes a block out of the board's list; false when it was not there.
    bool RemoveFromBoard(engine::GameObject* root);

    engine::Ref<Card3DMgr> cardMgr;
    engine::Ref<engine::GameObject> rotateObj;
    engine::Ref<engine::GameObject> raycastClickedObj;
    engine::Ref<engine::GameObject> m_FirstSelectedObject;
    std::array<engine::Ref<Card3D>, 2> showTip;
    std::vector<engine::Ref<engine::GameObject>> listDestoryCard;
    bool m_bIsRotate = false;
    int m_iTimeer = 0;
    glm::vec3 currentMouse{0.0f};
    glm::vec2 vecPrePos{0.0f};
    glm::vec3 vecNewAngle{0.0f};
    std::function<bool()> m_inGuide;
    std::function<bool()> m_guideRotationStep;
    std::function<void()> m_guidePairStep;
    std::function<void(bool)> m_goldFingerActed;
    std::optional<glm::vec3> m_eliminatingCentre;
    std::function<void()> m_guideIgnoredTap;
    std::mt19937 m_random{std::random_device{}()};
    bool m_registered = false;
};

}  // namespace game
