/*
 * Shows the tutorial's text, hand, arrows and finish button for a given step, and hands over to
 * level 1 when the finish button is clicked. The step number comes from the caller; text, long
 * arrow and hand are set by separate calls, so a step change needs each of them. The swipe and the
 * click gesture share one tween handle, so starting either ends the other. The looping tweens
 * repeat until killed, which is why each has a stop helper. Widgets are tested for null before
 * use, so a template without one of them still works.
 */
#include "game/core/GuiderController.h"

#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/MusicMgr.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/sdk/AnalyticsEventMgr.h"
#include "game/core/AduioPathConstant.h"
#include "game/core/DynamicData.h"
#include "game/core/GuiderConstants.h"
#include "game/progress/ExcelDataMgr.h"
#include "game/progress/LocalDataMgr.h"

namespace game {
namespace {

constexpr glm::vec3 PULSE{0.5f, 0.5f, 0.0f};
constexpr glm::vec3 HINT_PULSE{0.35f, 0.35f, 0.0f};
constexpr glm::vec3 ARROW_BOUNCE{0.0f, 20.0f, 0.0f};
constexpr int PULSE_VIBRATO = 3;
constexpr float PULSE_ELASTICITY = 1.0f;
constexpr int FINISH_LEVEL = 1;

std::string Point(glm::vec2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

void Show(engine::RectTransform* rect, bool shown) {
    if (rect) rect->gameObject()->SetActive(shown);
}

// Rect must not be null here. The closures hold a Ref and test it, so a rect destroyed during the
// tween is no longer touched.
engine::Tween MoveAnchored(engine::RectTransform* rect, glm::vec2 to, float seconds) {
    engine::Ref<engine::RectTransform> ref = rect;
    return engine::Tweens::To(
               [ref] { return ref ? ref->anchoredPosition() : glm::vec2(0.0f); },
               [ref](glm::vec2 v) {
                   if (ref) ref->SetAnchoredPosition(v);
               },
               to, seconds)
        .SetTarget(rect, rect->AliveToken());
}

// A swipe of the hand from `from` to `to` and a quick return, for ever.
engine::Tween Swipe(engine::RectTransform* hand, glm::vec2 from, glm::vec2 to) {
    // The hand is placed first so that the first swipe begins at the right end; each loop then
    // takes 1.5 + 0.35 = 1.85 s.
    hand->SetAnchoredPosition(from);
    engine::Sequence sequence = engine::Tweens::NewSequence();
    sequence.Append(MoveAnchored(hand, to, GuiderController::HAND_SWIPE_SECONDS))
        .Append(MoveAnchored(hand, from, GuiderController::HAND_RETURN_SECONDS));
    sequence.SetLoops(-1);
    return sequence;
}

int FinishLevelSeconds() {
    // The chapter row's Time takes precedence over the shape's allTime; with neither, the result
    // is 0.
    if (const chapterItem* row = ExcelDataMgr::Ins().GetConfigTableDataByID(FINISH_LEVEL)) return row->Time;
    // Without a chapter row the level still starts, on its shape's own time.
    const LevelDataModel* shape = DynamicData::Ins().getDataByID(FINISH_LEVEL);
    const int seconds = shape ? shape->allTime : 0;
    engine::Log::Warning("level 1 has no chapter row; the tutorial hands over with " + std::to_string(seconds) + " s");
    return seconds;
}

}  // namespace

void GuiderController::Deserialize(const engine::PropertyReader& reader) {
    // A reference that is absent or of another type becomes null through dynamic_cast.
    m_handRect = dynamic_cast<engine::RectTransform*>(reader.GetReference("handRect"));
    m_longArrowRect = dynamic_cast<engine::RectTransform*>(reader.GetReference("longArrowRect"));
    m_greenArrowRect = dynamic_cast<engine::RectTransform*>(reader.GetReference("greenArrowRect"));
    m_buttonFingerRect = dynamic_cast<engine::RectTransform*>(reader.GetReference("buttonFingerRect"));
    m_guideText = dynamic_cast<engine::Text*>(reader.GetReference("guideText"));
    m_guideButtonObj = dynamic_cast<engine::GameObject*>(reader.GetReference("guideButtonObj"));
}

void GuiderController::Start() {
    // A second listener would run the finish steps twice for one click. The flag stays false when
    // no button was found.
    if (m_listening) return;
    if (engine::GameObject* button = m_guideButtonObj.Get())
        if (engine::Button* b = button->GetComponent<engine::Button>()) {
            b->onClick().AddListener([this] { OnClickFinishGuide(); });
            m_listening = true;
        }
}

void GuiderController::OnDestroy() {
    StopHand();
    StopFinishPulses();
}

// Ends the gesture but leaves the hand visible and where it stopped; callers hide or reposition
// it.
void GuiderController::StopHand() {
    if (m_handTween.IsActive()) m_handTween.Kill();
    m_handTween = engine::Tween();
}

void GuiderController::StopFinishPulses() {
    if (m_fingerTween.IsActive()) m_fingerTween.Kill();
    if (m_arrowTween.IsActive()) m_arrowTween.Kill();
    m_fingerTween = engine::Tween();
    m_arrowTween = engine::Tween();
}

void GuiderController::ShowFinish(bool shown) {
    if (engine::GameObject* button = m_guideButtonObj.Get()) button->SetActive(shown);
    Show(m_buttonFingerRect.Get(), shown);
    Show(m_greenArrowRect.Get(), shown);
}

// The pulses are stopped before the finger's scale is reset, as a running one would write over it.
// The hand is not shown here; the next gesture call activates it.
void GuiderController::ResetForStart() {
    StopHand();
    StopFinishPulses();
    ShowFinish(false);
    Show(m_longArrowRect.Get(), false);
    if (engine::RectTransform* finger = m_buttonFingerRect.Get()) finger->transform()->SetLocalScale(glm::vec3(1.0f));
    RefreshGuiderText(GuiderConstants::FIRST_STEP);
}

void GuiderController::RefreshGuiderText(int step) {
    // Steps outside 1..6 change nothing.
    if (step < GuiderConstants::FIRST_STEP || step > GuiderConstants::FINISH_STEP) return;
    // Steps 1, 3 and 5, which ask for a pair, keep this text; 2 and 4 ask for a turn, and 6 is the
    // finish.
    std::string text = GuiderConstants::GuideText1;
    if (step == GuiderConstants::SIDEWAYS_STEP || step == GuiderConstants::TILT_STEP) {
        text = GuiderConstants::GuideText2;
    } else if (step == GuiderConstants::FINISH_STEP) {
        ShowFinish(true);
        StopHand();
        Show(m_handRect.Get(), false);
        Show(m_longArrowRect.Get(), false);
        // Asking for the last step twice would otherwise overwrite the handles of loops still
        // running, and nothing could stop those any more.
        StopFinishPulses();
        if (engine::RectTransform* finger = m_buttonFingerRect.Get())
            m_fingerTween = engine::Tweens::PunchScale(finger->transform(), PULSE, PULSE_SECONDS, PULSE_VIBRATO,
                                                       PULSE_ELASTICITY)
                                .SetLoops(-1);
        if (engine::RectTransform* arrow = m_greenArrowRect.Get())
            m_arrowTween = engine::Tweens::PunchPosition(arrow->transform(), ARROW_BOUNCE, ARROW_BOUNCE_SECONDS,
                                                         PULSE_VIBRATO, PULSE_ELASTICITY)
                               .SetLoops(-1);
        text = GuiderConstants::GuideText3;
    }
    if (engine::Text* label = m_guideText.Get()) label->SetText(engine::Tr(text));
}

// The arrow lies along the turn the step asks for: unrotated for step 2, a quarter turn about z
// for step 4. Any other step hides it.
void GuiderController::SetLongArrow(int step) {
    engine::RectTransform* arrow = m_longArrowRect.Get();
    if (!arrow) return;
    if (step == GuiderConstants::SIDEWAYS_STEP) {
        arrow->gameObject()->SetActive(true);
        arrow->transform()->SetLocalEulerAngles(glm::vec3(0.0f));
        arrow->SetAnchoredPosition({0.0f, -225.0f});
    } else if (step == GuiderConstants::TILT_STEP) {
        arrow->gameObject()->SetActive(true);
        arrow->transform()->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, -90.0f));
        arrow->SetAnchoredPosition({360.0f, 50.0f});
    } else {
        arrow->gameObject()->SetActive(false);
    }
}

void GuiderController::MoveHandAnimation(int step) {
    StopHand();
    engine::RectTransform* hand = m_handRect.Get();
    if (!hand) return;
    // For steps without a turn the call just ends the current gesture.
    if (step != GuiderConstants::SIDEWAYS_STEP && step != GuiderConstants::TILT_STEP) return;
    hand->gameObject()->SetActive(true);
    // The previous gesture may have been killed in the middle of a pulse, leaving the hand at
    // another size.
    hand->transform()->SetLocalScale(glm::vec3(1.0f));
    // Step 2 moves along x at a fixed y, step 4 along y at a fixed x, matching the long arrow's
    // direction.
    if (step == GuiderConstants::SIDEWAYS_STEP)
        m_handTween = Swipe(hand, {-340.0f, -90.0f}, {250.0f, -90.0f});
    else
        m_handTween = Swipe(hand, {260.0f, 400.0f}, {260.0f, -160.0f});
}

// Loops over a pair of targets: pulse at p1, move to p2, pulse there, move back. One round takes
// 0.8 + 0.75 + 0.8 + 0.75 = 3.1 s. The long arrow is hidden first, since a tap step has no turn to
// show.
void GuiderController::MoveHandClickAnimation(glm::vec2 p1, glm::vec2 p2) {
    Show(m_longArrowRect.Get(), false);
    StopHand();
    engine::Log::Warning("MoveHandAnimation(): " + Point(p1) + "; " + Point(p2));
    engine::RectTransform* hand = m_handRect.Get();
    if (!hand) return;
    hand->gameObject()->SetActive(true);
    engine::Transform* t = hand->transform();
    t->SetLocalScale(glm::vec3(1.0f));
    hand->SetAnchoredPosition(p1);
    engine::Sequence sequence = engine::Tweens::NewSequence();
    sequence.Append(engine::Tweens::PunchScale(t, PULSE, PULSE_SECONDS, PULSE_VIBRATO, PULSE_ELASTICITY))
        .Append(MoveAnchored(hand, p2, HAND_CLICK_MOVE_SECONDS))
        .Append(engine::Tweens::PunchScale(t, PULSE, PULSE_SECONDS, PULSE_VIBRATO, PULSE_ELASTICITY))
        .Append(MoveAnchored(hand, p1, HAND_CLICK_MOVE_SECONDS));
    sequence.SetLoops(-1);
    m_handTween = sequence;
}

void GuiderController::PulseHint() {
    // A second tap restarts the swell from the resting size rather than stacking on the first.
    if (m_pulseTween.IsActive()) m_pulseTween.Kill(true);
    engine::Sequence pulse = engine::Tweens::NewSequence();
    bool any = false;
    for (engine::RectTransform* rect : {m_handRect.Get(), m_longArrowRect.Get()}) {
        // Hidden widgets are left out, so on a tap step the hand alone swells.
        if (!rect || !rect->gameObject()->activeSelf()) continue;
        rect->transform()->SetLocalScale(glm::vec3(1.0f));
        // Inserting at time 0 makes both swell together; Append would play them one after the
        // other.
        pulse.Insert(0.0f, engine::Tweens::PunchScale(rect->transform(), HINT_PULSE, HINT_PULSE_SECONDS, PULSE_VIBRATO,
                                                     PULSE_ELASTICITY));
        any = true;
    }
    // With nothing to pulse, the empty sequence is killed instead of being kept.
    if (any) m_pulseTween = pulse;
    else pulse.Kill();
}

// Leaves the tutorial and starts the first real level.
void GuiderController::OnClickFinishGuide() {
    LocalDataMgr::Ins().SetIsInGuider(false);
    DynamicData& data = DynamicData::Ins();
    // The level id and time have to be stored before the events go out: the events carry these
    // values, and CountDown's CHANGE_TIME handler ignores its argument and reads the level from
    // DynamicData.
    data.SetLevelID(FINISH_LEVEL);
    data.SetAllTime(FinishLevelSeconds());
    Vudura::MusicMgr::Ins().PlayVoice(AduioPathConstant::ADUIO_BUTTON_PATH);
    auto& bus = Vudura::EventMsgMgr::Ins();
    bus.SendEvent(Vudura::MessageDef::CHECK_LEVEL, {Vudura::Object(data.LevelID())});
    bus.SendEvent(Vudura::MessageDef::SHOW_LEVELID, {Vudura::Object(data.LevelID())});
    bus.SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(data.allTime())});
    bus.SendEvent(Vudura::MessageDef::START_TIME_UPDATE, {Vudura::Object(true)});
    Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Guider Step 6 Completed, all guide steps finished.");
    StopHand();
    StopFinishPulses();
    // The overlay is hidden, not destroyed, so a replay can show it again after ResetForStart.
    gameObject()->SetActive(false);
}

}  // namespace game
