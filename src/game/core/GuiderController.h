#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The tutorial overlay: the step's text, a pointing hand that shows the gesture, a long arrow
// along a turn and, at the last step, the finish button with its finger and green arrow.
// Positions are anchored positions in this object's interface units.
//
// Template properties: "handRect", "longArrowRect", "greenArrowRect", "buttonFingerRect"
// (RectTransforms), "guideText" (Text), "guideButtonObj" (the finish button's object; its Button
// runs OnClickFinishGuide).
class GuiderController final : public engine::Component {
public:
    static constexpr float PULSE_SECONDS = 0.8f;
    static constexpr float ARROW_BOUNCE_SECONDS = 1.0f;
    static constexpr float HAND_SWIPE_SECONDS = 1.5f;
    static constexpr float HAND_RETURN_SECONDS = 0.35f;
    static constexpr float HAND_CLICK_MOVE_SECONDS = 0.75f;
    static constexpr float HINT_PULSE_SECONDS = 0.5f;

    void RefreshGuiderText(int step);
    void SetLongArrow(int step);
    void MoveHandAnimation(int step);
    void MoveHandClickAnimation(glm::vec2 p1, glm::vec2 p2);
    void OnClickFinishGuide();
    // One short swell of the hand and the long arrow, when the player did something the step
    // does not ask for (a tap while it asks for a turn).
    void PulseHint();
    bool HintPulsing() const { return m_pulseTween.IsActive(); }
    // Back to the first step's look (a replay shows the overlay again after a finish).
    void ResetForStart();

    engine::RectTransform* handRect() const { return m_handRect.Get(); }
    engine::RectTransform* longArrowRect() const { return m_longArrowRect.Get(); }
    engine::RectTransform* greenArrowRect() const { return m_greenArrowRect.Get(); }
    engine::RectTransform* buttonFingerRect() const { return m_buttonFingerRect.Get(); }
    engine::Text* guideText() const { return m_guideText.Get(); }
    engine::GameObject* guideButtonObj() const { return m_guideButtonObj.Get(); }
    bool HandAnimating() const { return m_handTween.IsActive(); }

    std::string TypeName() const override { return "GuiderController"; }
    void Deserialize(const engine::PropertyReader& reader) override;

protected:
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void StopHand();
    void StopFinishPulses();
    void ShowFinish(bool shown);

    engine::Ref<engine::RectTransform> m_handRect;
    engine::Ref<engine::RectTransform> m_longArrowRect;
    engine::Ref<engine::RectTransform> m_greenArrowRect;
    engine::Ref<engine::RectTransform> m_buttonFingerRect;
    engine::Ref<engine::Text> m_guideText;
    engine::Ref<engine::GameObject> m_guideButtonObj;
    engine::Tween m_handTween;
    engine::Tween m_fingerTween;
    engine::Tween m_arrowTween;
    engine::Tween m_pulseTween;
    bool m_listening = false;
};

}  // namespace game
