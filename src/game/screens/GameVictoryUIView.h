#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "framework/messaging/Object.h"
#include "framework/ui/PopUIView.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class LevelStopwatch;
class TreasureBox;

// The popup over the board once it is cleared: stars by the time left, the win recorded, the
// experience bar over the level's group of six, a due treasure box opened and its props flown
// to the counters; then back to the hall or on to the next level. It also says why the stars
// are what they are (the time left and the time each star needs) and how long the win took
// against the level's best, which a faster win replaces.
class GameVictoryUIView final : public Vudura::PopUIView {
public:
    static constexpr int VIEW_ID = 1062;
    static constexpr const char* TEMPLATE = "Prefabs/VictoryView";
    static constexpr int GROUP_SIZE = 6;
    static constexpr float EXP_DURATION = 1.5f;
    static constexpr float STAR_DURATION = 0.3f;
    static constexpr float STAR_WAIT_SCALE = 3.0f;
    static constexpr float FLY_FADE_IN = 0.1f;
    static constexpr float FLY_DURATION = 1.5f;
    static constexpr float FLY_FADE_OUT = 0.25f;
    static constexpr float BACK_OVERSHOOT = 1.70158f;

    // 3 from three quarters of the time left, 2 from a half, 1 from a quarter, else 0.
    static int CalculationStarNum(float fRatio);
    // The fewest whole seconds left that earn `stars` (1..3) on a level of `allTime` seconds.
    static int StarThresholdSeconds(int stars, int allTime);

    GameVictoryUIView(int viewId, engine::GameObject* viewRoot, Vudura::UIMgrBehaviour* behaviour);
    ~GameVictoryUIView() override;

    void OnControlInit() override;
    void OnRegControlEvent() override;
    void OnShow(const Vudura::Body* body) override;
    void OnHide(const Vudura::Body* body) override;
    void OnRemove() override;
    // Esc goes back to the hall, as the menu button does.
    bool OnBackKey() override {
        OnMenuBtn();
        return true;
    }

    int iStarNum = 0;
    int openBoxIndex = -1;
    glm::vec2 leftPropEndPos{-120.0f, 175.0f};
    glm::vec2 rightPropEndPos{120.0f, 175.0f};
    // "Box_0" and "Box_1", in that order.
    std::vector<engine::Ref<TreasureBox>> listBoxIns;
    // The latest showing's play time, and whether it beat an earlier best of the level.
    int playMilliseconds = 0;
    bool isNewBest = false;

private:
    void RefreshProgress(int levelId, const std::string& state);
    void PlayStarAnimation(int starNum);
    void RecordResult(int levelId, const std::string& state, int storedStars);
    void ShowTimes(int levelId, const std::string& state);
    void OnFlyProp(const Vudura::ObjectArray& args);
    void ShowPropCounts();
    void ResetBeforeLeaving();
    void KillAnimations();
    void OnMenuBtn();
    void OnNextLevellBtn();

    engine::Ref<engine::Button> m_MenuBtn;
    engine::Ref<engine::Button> m_NextLevellBtn;
    engine::Ref<engine::Text> m_LevelIDText;
    std::array<engine::Ref<engine::GameObject>, 3> m_stars;
    std::array<engine::Ref<engine::GameObject>, 3> m_starEffects;
    engine::Ref<engine::GameObject> m_SliderAndBoxes;
    engine::Ref<engine::Image> m_ExpSlider;
    engine::Ref<engine::GameObject> m_BottomGroup;
    engine::Ref<engine::Text> m_NowNumGoldFinger;
    engine::Ref<engine::Text> m_NowNumRearrange;
    engine::Ref<engine::Image> m_GoldFingerFlyImage;
    engine::Ref<engine::Image> m_RearrangeFlyImage;
    engine::Ref<engine::Text> m_TimeLeftText;
    engine::Ref<engine::Text> m_StarRuleText;
    engine::Ref<engine::Text> m_PlayTimeText;
    engine::Ref<engine::Text> m_BestTimeText;
    engine::Sequence m_starSequence;
    std::unique_ptr<LevelStopwatch> m_stopwatch;
};

}  // namespace game
