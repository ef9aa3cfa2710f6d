/*
 * Drives the screen of a running level: the countdown, the level number, the shuffle and gold
 * finger props, the hints and the sliding bars. OnControlInit looks up the template's objects,
 * OnRegControlEvent binds buttons, bus messages and two timers, and OnRemove takes the messages
 * and timers back. CHANGE_TIME sets iCurTime, START_TIME_UPDATE pauses or resumes the tick that
 * lowers it, and SHOW_LEVELID resets props and hints. The board is reached through
 * RayCastHitControl, and state shared with other classes, such as the level, its time and the gold
 * finger flag, lives in DynamicData.
 */
#include "game/screens/TestGameMainUIView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/audio/MusicMgr.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/res/SimpleResMgr.h"
#include "framework/sdk/AnalyticsEventMgr.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/core/AduioPathConstant.h"
#include "game/core/DynamicData.h"
#include "game/core/LevelDataModel.h"
#include "game/core/RayCastHitControl.h"
#include "game/progress/LocalDataMgr.h"
#include "game/screens/KeyShortcut.h"
#include "game/screens/ScreenTexts.h"
#include "game/screens/ViewControls.h"

namespace game {
namespace {

using Notes = Vudura::UIViewDisplayNotificationConstants;
using Vudura::MessageDef;

// Senders box numbers as whatever they had at hand; a count or a time is read from any of them.
bool NumberArg(const Vudura::ObjectArray& args, float& out) {
    // On failure `out` keeps the caller's value; OnShowLevelId relies on this to fall back to the
    // current level's number.
    if (args.empty()) return false;
    const Vudura::Object& value = args[0];
    if (const int* i = value.TryAs<int>()) out = float(*i);
    else if (const float* f = value.TryAs<float>()) out = *f;
    else if (const double* d = value.TryAs<double>()) out = float(*d);
    else if (const long* l = value.TryAs<long>()) out = float(*l);
    else return false;
    return true;
}

bool BoolArg(const Vudura::ObjectArray& args, bool& out) {
    if (args.empty() || !args[0].Is<bool>()) return false;
    out = args[0].As<bool>();
    return true;
}

std::string LevelValue() { return "Level_ID:" + std::to_string(DynamicData::Ins().LevelID()); }

// `by` is a distance, not a target, because the tween is relative. A move started while another is
// half done would end in the wrong place, which is why the bars go through FinishMoves first.
void MoveLocalY(engine::GameObject* object, float by, float seconds) {
    if (!object) return;
    engine::Tweens::LocalMoveY(object->transform(), by, seconds).SetRelative();
}

void JumpLocalY(engine::GameObject* object, float by) {
    if (!object) return;
    engine::Transform* transform = object->transform();
    glm::vec3 position = transform->localPosition();
    position.y += by;
    transform->SetLocalPosition(position);
}

// Seconds to a tenth, without a trailing ".0": 4.5 stays 4.5, 5.0 reads 5.
std::string TenthsText(float seconds) {
    // Rounding comes before the test for a whole number, so 4.96 becomes 5.0 and reads "5", while
    // 4.44 reads "4.4".
    const float tenths = std::round(seconds * 10.0f) / 10.0f;
    char buffer[32];
    if (std::fabs(tenths - std::round(tenths)) < 1e-4f)
        std::snprintf(buffer, sizeof buffer, "%d", int(std::lround(tenths)));
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", double(tenths));
    return buffer;
}

constexpr glm::vec4 WARN_TEXT_COLOR{1.0f, 0.36f, 0.3f, 1.0f};
constexpr float GLOW_PULSE_SECONDS = 0.6f;
// How much of a button that is off still shows.
constexpr float OFF_ALPHA = 0.45f;
constexpr float CLOCK_PULSE_SECONDS = 0.35f;

// Ends a bar's slide where it was going, so an early hide or a second show starts from the
// resting place instead of half way.
void FinishMoves(engine::GameObject* object) {
    if (object) engine::Tweens::KillTweensOf(object->transform(), true);
}

}  // namespace

TestGameMainUIView::~TestGameMainUIView() {
    handle.Cancel();
    appsFlyerHandle.Cancel();
}

// Keeps references to the template's controls for the other methods, which check each for null
// before use. DestroyArea goes into DynamicData instead of a member, for code outside this view.
void TestGameMainUIView::OnControlInit() {
    m_gameArea = screens::ControlObject(*this, "GameArea");
    m_timeSlider = screens::Control<engine::Slider>(*this, "TimeSlider");
    m_levelIdText = screens::Control<engine::Text>(*this, "LevelIDText");
    m_tipCountText = screens::Control<engine::Text>(*this, "TipCountText");
    m_fingerCountText = screens::Control<engine::Text>(*this, "FingerCountText");
    m_top = screens::ControlObject(*this, "Top");
    m_buttom = screens::ControlObject(*this, "Buttom");
    m_topMask = screens::ControlObject(*this, "TopMask");
    m_buttomMask = screens::ControlObject(*this, "ButtomMask");
    m_guideGroup = screens::ControlObject(*this, "GuideGroup");
    DynamicData::Ins().destroyArea = screens::ControlObject(*this, "DestroyArea");
    m_timeText = screens::Control<engine::Text>(*this, "TimeText");
    m_timeFill = screens::Control<engine::Image>(*this, "TimeFill");
    m_hintBtn = screens::Control<engine::Button>(*this, "HintBtn");
    m_hintCountText = screens::Control<engine::Text>(*this, "HintCountText");
    m_goldFingerGlow = screens::ControlObject(*this, "GoldFingerGlow");
    m_goldFingerTip = screens::ControlObject(*this, "GoldFingerTip");
    m_floatLayer = screens::ControlObject(*this, "FloatLayer");
    if (engine::GameObject* tip = m_goldFingerTip.Get())
        if (auto* text = tip->GetComponent<engine::Text>()) text->SetText(engine::Tr("tap a cube: its pair goes too"));
    RefreshHintButton();

    // The bars start one BAR_OFFSET outside their resting places. OnShow slides the top and bottom
    // bars back by the same distance and OnHide moves them out again, so a show and a hide must
    // come in pairs or the bars drift.
    JumpLocalY(m_top.Get(), BAR_OFFSET);
    JumpLocalY(m_topMask.Get(), BAR_OFFSET);
    JumpLocalY(m_buttom.Get(), -BAR_OFFSET);
    JumpLocalY(m_buttomMask.Get(), -BAR_OFFSET);
}

void TestGameMainUIView::OnRegControlEvent() {
    BindButton("TipBtn", &TestGameMainUIView::OnTipBtn);
    BindButton("GoldFingerBtn", &TestGameMainUIView::OnGoldFingerBtn);
    BindButton("SettingBtn", &TestGameMainUIView::OnSettingBtn);
    BindButton("GMBtn", &TestGameMainUIView::OnGMBtn);
    BindButton("HintBtn", &TestGameMainUIView::OnHintBtn);
    // The H key calls the same handler as the hint button, so the handler's own checks apply to
    // both.
    if (engine::GameObject* root = ViewRoot())
        root->AddComponent<KeyShortcut>()->Bind(engine::KeyCode::H, [this] { OnHintBtn(); });
    // The board reports back through this hook after the gold finger has acted; `removed` tells
    // whether a pair was taken, and with it whether the prop is spent.
    if (RayCastHitControl* control = SelectionControl())
        control->SetGoldFingerHook([this](bool removed) { OnGoldFingerActed(removed); });
    RegisterEvents(true);
    StartTimers();
}

// A button missing from the template is skipped without an error, so a variant of the screen may
// leave some out.
void TestGameMainUIView::BindButton(const char* key, void (TestGameMainUIView::*press)()) {
    if (auto* button = screens::Control<engine::Button>(*this, key))
        button->onClick().AddListener([this, press] { (this->*press)(); });
}

void TestGameMainUIView::RegisterEvents(bool add) {
    // Makes a repeated call harmless: a handler registered twice would, for instance, add the time
    // bonus twice for one cleared pair.
    if (add == m_eventsRegistered) return;
    m_eventsRegistered = add;
    using Handler = void (TestGameMainUIView::*)(const Vudura::ObjectArray&);
    // One table serves both adding and removing, so a message added here is also taken off the bus
    // in OnRemove.
    const std::pair<const std::string*, Handler> table[] = {
        {&MessageDef::CHANGE_TIME, &TestGameMainUIView::OnChangeTime},
        {&MessageDef::ADD_TIME, &TestGameMainUIView::OnAddTime},
        {&MessageDef::START_TIME_UPDATE, &TestGameMainUIView::OnStartTimeUpdate},
        {&MessageDef::START_TIME_APPSFLYER, &TestGameMainUIView::OnStartTimeAppsFlyer},
        {&MessageDef::SHOW_LEVELID, &TestGameMainUIView::OnShowLevelId},
        {&MessageDef::UPDATE_PROP_NUM_DISPLAY, &TestGameMainUIView::OnUpdatePropNumDisplay},
        {&MessageDef::CHANGE_TIP_COUNT, &TestGameMainUIView::OnChangeTipCount},
        {&MessageDef::GOLDFINGER_MASK_UP, &TestGameMainUIView::OnGoldFingerMaskUp},
        // After the guide's own handler (registered when the screen was built): the guide runs.
        {&MessageDef::START_GUIDER_GAME, &TestGameMainUIView::OnGuideStarted},
    };
    auto& bus = Vudura::EventMsgMgr::Ins();
    for (const auto& [name, method] : table) {
        if (add)
            bus.RegisterEvent(*name, Vudura::EventFunc(this, method));
        else
            bus.RemoveEvent(*name, Vudura::EventFunc(this, method));
    }
}

// Starts the countdown tick and the online-minute timer and keeps their handles for pausing and
// cancelling. Ticks change nothing until CHANGE_TIME has put iCurTime above IDLE_TIME.
void TestGameMainUIView::StartTimers() {
    // Owned by the root, so a timer of a removed screen is dropped instead of calling into it.
    const engine::Object* owner = ViewRoot();
    Vudura::TimerCountHelper::In(owner, TICK_SECONDS,
                                 Vudura::TimerCountHelper::Named("OnTimeTick", [this] { OnTimeTick(); }), 0, &handle);
    Vudura::TimerCountHelper::In(owner, ONLINE_MINUTE_SECONDS,
                                 Vudura::TimerCountHelper::Named("OnOnlineMinute", [this] { OnOnlineMinute(); }), 0,
                                 &appsFlyerHandle);
}

// The finger hook and the bus handlers hold a bare `this`, so they must be taken out before the
// view goes away; the base class is called last, once these ties are cut.
void TestGameMainUIView::OnRemove() {
    if (RayCastHitControl* control = SelectionControl()) control->SetGoldFingerHook({});
    handle.Cancel();
    appsFlyerHandle.Cancel();
    RegisterEvents(false);
    UIView::OnRemove();
}

void TestGameMainUIView::OnShow(const Vudura::Body* body) {
    UIView::OnShow(body);
    // A tester's panel: out of the players' way unless the game was started for debugging.
    if (engine::GameObject* gm = screens::ControlObject(*this, "GMBtn"))
        gm->SetActive(Vudura::AppBaseDataVO::Ins().IsOpenTestPanel);
    FinishMoves(m_top.Get());
    FinishMoves(m_buttom.Get());
    MoveLocalY(m_top.Get(), -BAR_OFFSET, BAR_MOVE_SECONDS);
    if (engine::GameObject* bottom = m_buttom.Get()) {
        engine::Ref<engine::GameObject> guide = m_guideGroup;
        // The guide group appears when the bottom bar has arrived, and whether the player is in
        // the guide is asked at that moment, not when the slide starts. The callback holds a
        // reference to the group instead of `this`, so it does nothing if the group is gone by
        // then.
        engine::Tweens::LocalMoveY(bottom->transform(), BAR_OFFSET, BAR_MOVE_SECONDS)
            .SetRelative()
            .OnComplete([guide] {
                if (engine::GameObject* group = guide.Get()) group->SetActive(LocalDataMgr::Ins().IsInGuider());
            });
    }
}

// Jumps the bars out without a tween, after ending slides still under way, so that the next OnShow
// starts from the same offset as the first.
void TestGameMainUIView::OnHide(const Vudura::Body* body) {
    FinishMoves(m_top.Get());
    FinishMoves(m_buttom.Get());
    JumpLocalY(m_top.Get(), BAR_OFFSET);
    JumpLocalY(m_buttom.Get(), -BAR_OFFSET);
    UIView::OnHide(body);
}

// Without a board control the answer is "not in the guide".
bool TestGameMainUIView::InGuide() const {
    const RayCastHitControl* control = SelectionControl();
    return control && control->InGuide();
}

RayCastHitControl* TestGameMainUIView::SelectionControl() const {
    engine::GameObject* area = m_gameArea.Get();
    return area ? area->GetComponent<RayCastHitControl>() : nullptr;
}

// One step of the countdown: lowers iCurTime, publishes the remaining share as fRatio, then
// updates the slider and the label before testing for the end. With 180 s for the level and 45 s
// left the ratio is 0.25.
void TestGameMainUIView::OnTimeTick() {
    if (iCurTime <= IDLE_TIME) return;
    iCurTime -= TICK_SECONDS;
    const int allTime = DynamicData::Ins().allTime();
    // A level without a time would divide by zero; its fraction reads as empty instead.
    const float ratio = allTime > 0 ? iCurTime / float(allTime) : 0.0f;
    DynamicData::Ins().fRatio = ratio;
    // Set without notifying, since this is display and not a drag by the player.
    if (engine::Slider* slider = m_timeSlider.Get()) slider->SetValueWithoutNotify(ratio);
    ShowClock(true);
    if (iCurTime > -1.0f && iCurTime <= FAIL_TIME) OnTimeOut();
}

// Runs once per attempt because it pauses its own tick at the end; START_TIME_UPDATE with true
// sets it going again. The blocks waiting in the destroy list are cleared before the failure popup
// is asked for.
void TestGameMainUIView::OnTimeOut() {
    Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Level_Failed", LevelValue());
    if (RayCastHitControl* control = SelectionControl()) control->DestroyAllBlocksInDestroyList();
    Vudura::MusicMgr::Ins().PlayLoseOAndWin(AduioPathConstant::ADUIO_LOSE_PATH);
    Vudura::VelmarFacade::Ins().SendNotification(Notes::SHOW_GAME_FAILED_VIEW);
    handle.SetPaused(true);
}

void TestGameMainUIView::OnOnlineMinute() { Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Online_Time_1_Minute_Add"); }

// Shared gate for the shuffle and the gold finger: there must be a prop left, a started game, no
// armed finger, no shuffle in progress and no guide running.
bool TestGameMainUIView::PropsAllowed(int count) const {
    const DynamicData& data = DynamicData::Ins();
    return count != 0 && data.bIsStartGame && !data.bIsGoldFinger() && !data.bIsRearranging && !InGuide();
}

bool TestGameMainUIView::OnBackKey() {
    // The flag says what the next OnGMBtn press will do. False means that press sends
    // HIDE_GM_VIEW, so the back key closes the test panel first; when it is true, back opens the
    // settings instead.
    if (!bIsOpenGmView) OnGMBtn();
    else OnSettingBtn();
    return true;
}

void TestGameMainUIView::OnTipBtn() {
    RayCastHitControl* control = SelectionControl();
    // With fewer than two blocks a shuffle moves nothing; keep the prop rather than spend it.
    if (!PropsAllowed(iRearrangeCount) || !control || !control->CanRearrange()) return;
    // Set before the shuffle begins, because PropsAllowed and OnHintBtn refuse while it is true; a
    // quick second press therefore can't spend another prop.
    DynamicData::Ins().bIsRearranging = true;
    control->EmptyPreCard();
    Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Prop_1_Rearrange", LevelValue());
    // The count on screen and the stored one are lowered separately, by one each. ReloadPropCounts
    // later reads the stored one back, so leaving out either step would make the two disagree.
    iRearrangeCount -= 1;
    ShowPropCounts();
    LocalDataMgr::Ins().ChangeRearrangeNum(-1);
    control->Rearrange3DBlocks();
}

// Arming costs nothing: the prop is spent when the finger takes a pair (OnGoldFingerActed), and
// a second press puts it away unused.
void TestGameMainUIView::OnGoldFingerBtn() {
    RayCastHitControl* control = SelectionControl();
    // This has to come before PropsAllowed, which refuses while the finger is armed; the other way
    // round, a second press could not put it away. Without a board control the flag is cleared
    // directly.
    if (DynamicData::Ins().bIsGoldFinger()) {
        if (control) control->DisarmGoldFinger();
        else DynamicData::Ins().SetBIsGoldFinger(false);
        ShowGoldFingerArmed(false);
        return;
    }
    if (!PropsAllowed(iFingerCount) || !control || !control->IsGoldFinger()) return;
    // The shaking cubes, the flag and the glow together make up the armed state, so code that ends
    // it has to deal with more than the flag.
    control->ShakeCard3D();
    DynamicData::Ins().SetBIsGoldFinger(true);
    ShowGoldFingerArmed(true);
}

// Called by the board through the hook. The glow and tip go in either case, but the count, the
// stored prop and the analytics event change only when a pair was removed.
void TestGameMainUIView::OnGoldFingerActed(bool removed) {
    ShowGoldFingerArmed(false);
    if (!removed) return;
    Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Prop_2_GoldFinger", LevelValue());
    iFingerCount -= 1;
    ShowPropCounts();
    LocalDataMgr::Ins().ChangeGoldFingerNum(-1);
}

void TestGameMainUIView::ShowGoldFingerArmed(bool armed) {
    SetShown(m_goldFingerTip.Get(), armed);
    engine::GameObject* glow = m_goldFingerGlow.Get();
    if (!glow) return;
    auto* image = glow->GetComponent<engine::Image>();
    // The pulse loops without end, so it is killed here both on disarming and before a new one
    // starts; otherwise two pulses would fight over the same image.
    if (image) engine::Tweens::KillTweensOf(image);
    glow->SetActive(armed);
    if (!armed || !image) return;
    engine::Ref<engine::Image> ref = image;
    // The glow pulses between its own alpha and 35% of it: from 0.8 it goes down to 0.28 and back.
    // An image that is fully transparent pulses from 1 instead, as 35% of nothing would not show.
    const float full = image->color().a > 0.0f ? image->color().a : 1.0f;
    image->SetAlpha(full);
    engine::Tweens::Fade(
        [ref] { return ref ? ref->color() : glm::vec4(0.0f); },
        [ref](glm::vec4 c) {
            if (engine::Image* i = ref.Get()) i->SetColor(c);
        },
        full * 0.35f, GLOW_PULSE_SECONDS)
        .SetTarget(image)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

// Updates the button and its count and returns whether a hint may be used at all, so OnHintBtn can
// refresh and test in one call.
bool TestGameMainUIView::RefreshHintButton() {
    // The tutorial shows its own pairs; a hint there would point elsewhere.
    const bool enabled = m_hintsLeft > 0 && !InGuide();
    if (engine::Button* button = m_hintBtn.Get()) ShowButtonOn(*button, enabled);
    if (engine::Text* text = m_hintCountText.Get()) text->SetText(std::to_string(m_hintsLeft));
    return enabled;
}

void TestGameMainUIView::OnHintBtn() {
    if (!RefreshHintButton()) return;
    const DynamicData& data = DynamicData::Ins();
    // A paused clock means a popup is open or the level is over.
    if (!data.bIsStartGame || data.bIsRearranging || ClockPaused()) return;
    RayCastHitControl* control = SelectionControl();
    // A hint is spent when the board could show a pair; with nothing to show, the count stays.
    // After the last one, 1 going to 0, the refresh below turns the button off.
    if (!control || !control->ShowPickableTip()) return;
    m_hintsLeft -= 1;
    RefreshHintButton();
    Vudura::MusicMgr::Ins().PlayVoice(AduioPathConstant::ADUIO_ITEM_PATH);
}

// Opening the settings puts an armed finger away unspent: the shaking stops, the flag is cleared
// and the glow goes. The clock is stopped by message, so the level stopwatch, which listens to the
// same event, stops with it.
void TestGameMainUIView::OnSettingBtn() {
    if (DynamicData::Ins().bIsSetting) return;
    if (RayCastHitControl* control = SelectionControl()) control->KillShakeAnim();
    DynamicData::Ins().SetBIsGoldFinger(false);
    ShowGoldFingerArmed(false);
    Vudura::MusicMgr::Ins().PlayVoice(AduioPathConstant::ADUIO_BUTTON_PATH);
    Vudura::VelmarFacade::Ins().SendNotification(Notes::SHOW_SETTING_VIEW);
    Vudura::EventMsgMgr::Ins().SendEvent(MessageDef::START_TIME_UPDATE, {Vudura::Object(false)});
}

// The flag flips after each press, so presses alternate between the two notifications.
void TestGameMainUIView::OnGMBtn() {
    Vudura::VelmarFacade::Ins().SendNotification(bIsOpenGmView ? Notes::SHOW_GM_VIEW : Notes::HIDE_GM_VIEW);
    bIsOpenGmView = !bIsOpenGmView;
}

// Sets the remaining time but neither starts nor pauses the tick; START_TIME_UPDATE does that. A
// message without a number leaves the clock alone.
void TestGameMainUIView::OnChangeTime(const Vudura::ObjectArray& args) {
    float seconds = 0.0f;
    if (!NumberArg(args, seconds)) return;
    iCurTime = seconds;
    ShowClock(false);
}

// The bonus is a share of the level's full time, not of what is left, and the message's arguments
// are not used. A level without a time gets zero seconds and no floating label.
void TestGameMainUIView::OnAddTime(const Vudura::ObjectArray&) {
    const float added = float(DynamicData::Ins().allTime()) * ADD_TIME_SHARE;
    iCurTime += added;
    ShowClock(false);
    if (added > 0.0f) FloatTimeBonus(added);
}

// Brings the label and warning colours in line with iCurTime. `ticking` is true just from the
// countdown, so a time set or added by message changes the label without the warning sound and
// pulse.
void TestGameMainUIView::ShowClock(bool ticking) {
    engine::Text* text = m_timeText.Get();
    if (iCurTime <= IDLE_TIME) return;
    const bool warning = iCurTime < WARN_TIME;
    // Sprite and colour change when the limit is crossed, in both directions: a bonus that lifts
    // the time to WARN_TIME or above brings the normal look back.
    if (warning != m_warning) {
        m_warning = warning;
        if (engine::Image* fill = m_timeFill.Get()) fill->SetSprite(warning ? TIME_FILL_WARN_SPRITE : TIME_FILL_SPRITE);
        if (text) text->SetColor(warning ? WARN_TEXT_COLOR : glm::vec4(1.0f));
    }
    const int seconds = std::max(0, int(std::floor(iCurTime)));
    // Several ticks can fall within one shown second. From 9.3 to 9.1 the label stays at 9; at 8.9
    // it turns to 8, and if that is in the warning range the sound plays once.
    if (seconds == m_shownSeconds) return;
    // A negative m_shownSeconds means no time has been shown yet, so the first value doesn't count
    // as a step down.
    const bool countedDown = m_shownSeconds >= 0 && seconds < m_shownSeconds;
    m_shownSeconds = seconds;
    if (text) text->SetText(ScreenTexts::Fill(engine::Tr("{seconds} s"), "seconds", seconds));
    if (!(ticking && warning && countedDown)) return;
    Vudura::MusicMgr::Ins().PlayVoice(AduioPathConstant::ADUIO_TICK_PATH);
    if (text) {
        // The previous pulse is brought to its end first, so the new punch starts from the resting
        // scale and the label doesn't grow from pulse to pulse.
        engine::Tweens::KillTweensOf(text->transform(), true);
        engine::Tweens::PunchScale(text->transform(), glm::vec3(0.35f, 0.35f, 0.0f), CLOCK_PULSE_SECONDS, 4, 0.5f);
    }
}

// Shows "+n s" rising from a screen point. It is decoration alone: the time has been added by
// then, so a missing layer, template or start point just means no label.
void TestGameMainUIView::FloatTimeBonus(float seconds) {
    engine::GameObject* layer = m_floatLayer.Get();
    engine::RectTransform* layerRect = layer ? engine::RectTransform::Of(layer) : nullptr;
    if (!layerRect) return;
    // From the pair that was cleared; a bonus from elsewhere rises from the clock.
    std::optional<glm::vec2> from;
    const RayCastHitControl* control = SelectionControl();
    const std::optional<glm::vec3> centre = control ? control->EliminatingPairCentre() : std::nullopt;
    if (engine::Camera* camera = engine::Camera::main(); centre && camera) {
        const glm::vec3 at = camera->WorldToScreenPoint(*centre);
        // A pair behind the camera still yields screen coordinates, so it is left out by its depth
        // and the clock is used instead.
        if (at.z > 0.0f) from = glm::vec2(at);
    }
    if (!from)
        if (engine::Text* text = m_timeText.Get()) from = text->rectTransform()->GetScreenRect().Centre();
    // The screen point is converted into the float layer's own space, because the label is created
    // as that layer's child.
    glm::vec2 local(0.0f);
    if (!from || !layerRect->ScreenPointToLocalPoint(*from, local)) return;

    engine::GameObject* bonus = Vudura::SimpleResMgr::Ins().InstantiationRes(TIME_BONUS_TEMPLATE, layer);
    if (!bonus) return;
    if (auto* rect = engine::RectTransform::Of(bonus)) rect->SetAnchoredPosition(local);
    auto* text = bonus->GetComponent<engine::Text>();
    if (text) text->SetText(ScreenTexts::Fill(engine::Tr("+{seconds} s"), "seconds", TenthsText(seconds)));
    engine::Tweens::LocalMoveY(bonus->transform(), TIME_BONUS_RISE, TIME_BONUS_SECONDS)
        .SetRelative()
        .SetEase(engine::Ease::OutCubic);
    if (text) {
        engine::Ref<engine::Text> ref = text;
        // The label stays opaque for the first half of its life and fades during the second,
        // reaching zero as the object is destroyed. With a life of 1.2 s the fade would run from
        // 0.6 to 1.2.
        engine::Tweens::Fade([ref] { return ref ? ref->color() : glm::vec4(0.0f); },
                             [ref](glm::vec4 c) {
                                 if (engine::Text* t = ref.Get()) t->SetColor(c);
                             },
                             0.0f, TIME_BONUS_SECONDS * 0.5f)
            .SetDelay(TIME_BONUS_SECONDS * 0.5f)
            .SetTarget(text);
    }
    engine::Destroy(bonus, TIME_BONUS_SECONDS);
}

void TestGameMainUIView::OnStartTimeUpdate(const Vudura::ObjectArray& args) {
    bool run = false;
    // The message says "run" while the handle wants "paused", hence the negation. Without a bool
    // as first argument the timer keeps its state.
    if (BoolArg(args, run)) handle.SetPaused(!run);
}

void TestGameMainUIView::OnStartTimeAppsFlyer(const Vudura::ObjectArray& args) {
    bool run = false;
    if (BoolArg(args, run)) appsFlyerHandle.SetPaused(!run);
}

// The guided level goes by number 0: a player reads "Tutorial" there, not "Level 0".
void TestGameMainUIView::ShowTutorialCaption(engine::Text* levelIdText, bool tutorial) {
    // levelIdText must not be null; the caller checks it. The captions are looked up beside the
    // number, under its parent.
    engine::Transform* group = levelIdText->gameObject()->transform()->parent();
    engine::Transform* caption = group ? group->Find("Caption") : nullptr;
    engine::Transform* tutorialCaption = group ? group->Find("TutorialCaption") : nullptr;
    // A template without a tutorial caption goes on showing the plain number, even for level 0.
    if (!tutorialCaption) return;
    if (auto* text = tutorialCaption->gameObject()->GetComponent<engine::Text>()) text->SetText(engine::Tr("Tutorial"));
    tutorialCaption->gameObject()->SetActive(tutorial);
    // Set on each call, so the number and its caption return when level 3, say, follows the
    // tutorial.
    levelIdText->gameObject()->SetActive(!tutorial);
    if (caption) caption->gameObject()->SetActive(!tutorial);
}

// Runs at the start of a board: shows the level, reloads the stored props, refills the hints and
// puts the finger away. Without a number in the message the label stays, and the hints come from
// the current level.
void TestGameMainUIView::OnShowLevelId(const Vudura::ObjectArray& args) {
    float id = float(DynamicData::Ins().LevelID());
    if (NumberArg(args, id))
        if (engine::Text* text = m_levelIdText.Get()) {
            text->SetText(std::to_string(int(id)));
            ShowTutorialCaption(text, int(id) == 0);
        }
    ReloadPropCounts();
    // Each start of a board gives the level's hints afresh, and a finger armed on the board
    // before is put away: nothing of it is shaking any more.
    const LevelDataModel* record = DynamicData::Ins().getDataByID(int(id));
    // A level without a record gets no hints, and a negative tipCount counts as zero, which leaves
    // the hint button off.
    m_hintsLeft = record ? std::max(0, record->tipCount) : 0;
    RefreshHintButton();
    DynamicData::Ins().SetBIsGoldFinger(false);
    ShowGoldFingerArmed(false);
}

void TestGameMainUIView::OnUpdatePropNumDisplay(const Vudura::ObjectArray&) { ReloadPropCounts(); }

void TestGameMainUIView::OnChangeTipCount(const Vudura::ObjectArray& args) {
    float count = 0.0f;
    // Despite the message's name, this is the shuffle prop's count; the hints have their own,
    // m_hintsLeft.
    if (NumberArg(args, count)) iRearrangeCount = int(count);
}

void TestGameMainUIView::OnGoldFingerMaskUp(const Vudura::ObjectArray&) {
    MoveLocalY(m_topMask.Get(), BAR_OFFSET, BAR_MOVE_SECONDS);
    MoveLocalY(m_buttomMask.Get(), -BAR_OFFSET, BAR_MOVE_SECONDS);
}

void TestGameMainUIView::OnGuideStarted(const Vudura::ObjectArray&) { ShowPropButtons(); }

// Replaces the counts held here with the stored ones, then redraws the badges. iEliminateNum is
// the gold finger's number.
void TestGameMainUIView::ReloadPropCounts() {
    const PropNumRecordItem props = LocalDataMgr::Ins().GetPropNumRecordItem();
    iRearrangeCount = props.iRearrangeNum;
    iFingerCount = props.iEliminateNum;
    ShowPropCounts();
}

void TestGameMainUIView::ShowPropCounts() {
    if (engine::Text* text = m_tipCountText.Get()) text->SetText(std::to_string(iRearrangeCount));
    if (engine::Text* text = m_fingerCountText.Get()) text->SetText(std::to_string(iFingerCount));
    ShowPropButtons();
}

// Turns both props off during the guide, whatever their counts. A count of zero doesn't dim these
// two; PropsAllowed refuses the press instead. The hint button follows its own rule.
void TestGameMainUIView::ShowPropButtons() {
    const bool on = !InGuide();
    for (const char* key : {"TipBtn", "GoldFingerBtn"})
        if (auto* button = screens::Control<engine::Button>(*this, key)) ShowButtonOn(*button, on);
    RefreshHintButton();
}

void TestGameMainUIView::ShowButtonOn(engine::Button& button, bool on) {
    button.SetInteractable(on);
    // The whole button fades, badge and icon too: a tint of the face alone reads as pressable.
    engine::CanvasGroup* group = button.GetComponent<engine::CanvasGroup>();
    // The group is added the first time a button has to be dimmed. A button that has never been
    // off needs none, and one that has it gets its alpha set back to 1.
    if (!group && !on) group = button.gameObject()->AddComponent<engine::CanvasGroup>();
    if (group) group->SetAlpha(on ? 1.0f : OFF_ALPHA);
}

}  // namespace game
