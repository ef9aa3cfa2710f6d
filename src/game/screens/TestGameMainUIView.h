#pragma once

#include <string>

#include "engine/core/Object.h"
#include "framework/messaging/Object.h"
#include "framework/timing/TimerCountHelperHandle.h"
#include "framework/ui/UIView.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class RayCastHitControl;

// The screen over the board while a level is played. It owns the level clock: the only place
// the remaining time is counted down and where running out becomes a failure. It also shows the
// level number, the time bar and the prop counts, and carries the prop, settings and debug
// buttons. Built once; afterwards only shown and hidden, and its two timers live as long as it.
class TestGameMainUIView final : public Vudura::UIView {
public:
    static constexpr const char* TEMPLATE = "Prefabs/TestGameMainView";
    // How far the bars and their masks sit off screen, in local units.
    static constexpr float BAR_OFFSET = 600.0f;
    static constexpr float BAR_MOVE_SECONDS = 1.0f;
    static constexpr float TICK_SECONDS = 0.1f;
    static constexpr float ONLINE_MINUTE_SECONDS = 60.0f;
    // The clock is idle at or below this (before the first time is set).
    static constexpr float IDLE_TIME = -1.5f;
    // The level is lost on the tick that leaves this much time or less.
    static constexpr float FAIL_TIME = 0.5f;
    // Share of the level's full time an eliminated pair gives back.
    static constexpr float ADD_TIME_SHARE = 0.025f;
    // Below this many seconds the clock warns: red bar and seconds, a pulse and a tick a second.
    static constexpr float WARN_TIME = 10.0f;
    static constexpr const char* TIME_FILL_SPRITE = "Pictures/UI/bar_fill";
    static constexpr const char* TIME_FILL_WARN_SPRITE = "Pictures/UI/bar_fill_warn";
    // The "+N s" of a cleared pair: how far it floats up (canvas units) and for how long.
    static constexpr const char* TIME_BONUS_TEMPLATE = "Prefabs/Game/TimeBonus";
    static constexpr float TIME_BONUS_RISE = 180.0f;
    static constexpr float TIME_BONUS_SECONDS = 1.2f;

    using UIView::UIView;
    ~TestGameMainUIView() override;

    void OnControlInit() override;
    void OnRegControlEvent() override;
    void OnShow(const Vudura::Body* body) override;
    void OnHide(const Vudura::Body* body) override;
    void OnRemove() override;

    float iCurTime = IDLE_TIME;
    int iRearrangeCount = 0;
    int iFingerCount = 0;
    bool bIsOpenGmView = true;

    bool ClockPaused() const { return handle.Paused(); }
    // The back key in a level: closes the debug panel when it is open, otherwise pauses as the
    // settings button does. Always used, so Esc never quits from a level.
    bool OnBackKey() override;
    // The settings button's pause, for the keyboard.
    void OpenPause() { OnSettingBtn(); }
    RayCastHitControl* SelectionControl() const;
    // Hints the player may still ask for on this level (the level record's tip count, from the
    // level's start).
    int HintsLeft() const { return m_hintsLeft; }
    // Whether the hint button (and its key) may be pressed now; also sets the button so.
    bool RefreshHintButton();
    bool ClockWarning() const { return m_warning; }

private:
    void BindButton(const char* key, void (TestGameMainUIView::*press)());
    void RegisterEvents(bool add);
    void StartTimers();

    void OnTimeTick();
    void OnOnlineMinute();
    void OnTimeOut();

    void OnTipBtn();
    void OnGoldFingerBtn();
    void OnHintBtn();
    // The selection controller used an armed gold finger; it is spent when a pair went.
    void OnGoldFingerActed(bool removed);
    // Glow and line of an armed gold finger, on or off.
    void ShowGoldFingerArmed(bool armed);
    // The seconds, the bar's colour, and in the last seconds a pulse and a tick per second.
    void ShowClock(bool ticking);
    void FloatTimeBonus(float seconds);
    void OnSettingBtn();
    void OnGMBtn();

    void OnChangeTime(const Vudura::ObjectArray& args);
    void OnAddTime(const Vudura::ObjectArray& args);
    void OnStartTimeUpdate(const Vudura::ObjectArray& args);
    void OnStartTimeAppsFlyer(const Vudura::ObjectArray& args);
    void OnShowLevelId(const Vudura::ObjectArray& args);
    static void ShowTutorialCaption(engine::Text* levelIdText, bool tutorial);
    void OnUpdatePropNumDisplay(const Vudura::ObjectArray& args);
    void OnChangeTipCount(const Vudura::ObjectArray& args);
    void OnGoldFingerMaskUp(const Vudura::ObjectArray& args);
    void OnGuideStarted(const Vudura::ObjectArray& args);
    bool InGuide() const;

    void ReloadPropCounts();
    void ShowPropCounts();
    // The prop buttons are off during the guided level: a shuffle would move its pairs away
    // from where the hand points.
    void ShowPropButtons();
    // Interactable or not, and faded when not, so a button that does nothing looks it.
    static void ShowButtonOn(engine::Button& button, bool on);
    // A prop button's shared conditions: some left, a game running, no prop in progress.
    bool PropsAllowed(int count) const;

    engine::Ref<engine::GameObject> m_gameArea;
    engine::Ref<engine::Slider> m_timeSlider;
    engine::Ref<engine::Text> m_levelIdText;
    engine::Ref<engine::Text> m_tipCountText;
    engine::Ref<engine::Text> m_fingerCountText;
    engine::Ref<engine::GameObject> m_top;
    engine::Ref<engine::GameObject> m_buttom;
    engine::Ref<engine::GameObject> m_topMask;
    engine::Ref<engine::GameObject> m_buttomMask;
    engine::Ref<engine::GameObject> m_guideGroup;
    engine::Ref<engine::Text> m_timeText;
    engine::Ref<engine::Image> m_timeFill;
    engine::Ref<engine::Button> m_hintBtn;
    engine::Ref<engine::Text> m_hintCountText;
    engine::Ref<engine::GameObject> m_goldFingerGlow;
    engine::Ref<engine::GameObject> m_goldFingerTip;
    engine::Ref<engine::GameObject> m_floatLayer;
    int m_hintsLeft = 0;
    // The whole seconds last shown, so the tick sounds once per second and not per timer tick.
    int m_shownSeconds = -1;
    bool m_warning = false;

    Vudura::TimerCountHelper::Handle handle;
    Vudura::TimerCountHelper::Handle appsFlyerHandle;
    bool m_eventsRegistered = false;
};

}  // namespace game
