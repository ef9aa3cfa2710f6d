/*
 * Handles the pause popup of a level. The level's clock is already stopped when it opens, so
 * leaving by restart or resume has to send START_TIME_UPDATE with true, while going back to the
 * hall leaves it stopped. The popup acts on the rest of the game through facade notifications for
 * views, EventMsgMgr events for the level and the local message queue for volumes.
 */
#include "game/screens/SettingUIView.h"

#include "engine/ui/Button.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "framework/audio/AudioSourceMgrBehaviour.h"
#include "framework/audio/MusicMgr.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/LocalMsgIdConstants.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/messaging/MessageDef.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/res/ObjectPoolName.h"
#include "framework/res/Pool.h"
#include "framework/res/PoolToolMgr.h"
#include "framework/sdk/AnalyticsEventMgr.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/core/AduioPathConstant.h"
#include "game/core/DynamicData.h"
#include "game/screens/ViewControls.h"

namespace game {
namespace {
using Notes = Vudura::UIViewDisplayNotificationConstants;
using Vudura::MessageDef;

void PlayButton() { Vudura::MusicMgr::Ins().PlayVoice(AduioPathConstant::ADUIO_BUTTON_PATH); }
}  // namespace

void SettingUIView::OnRegControlEvent() {
    if (auto* menu = screens::Control<engine::Button>(*this, "MenuBtn")) menu->onClick().AddListener([this] { OnMenu(); });
    if (auto* refresh = screens::Control<engine::Button>(*this, "RefreshBtn"))
        refresh->onClick().AddListener([this] { OnRefresh(); });
    if (auto* exit = screens::Control<engine::Button>(*this, "ExitBtn")) exit->onClick().AddListener([this] { OnExit(); });
    if (auto* slider = screens::Control<engine::Slider>(*this, "AudioSlider"))
        slider->onValueChanged().AddListener([this](float value) { OnVolume(value); });
}

void SettingUIView::OnShow(const Vudura::Body* body) {
    PopUIView::OnShow(body);
    // One slider drives both volumes and stores the same value under both keys; the music key
    // is the one read back. Set without notifying: showing the popup changes no volume.
    using Audio = Vudura::AudioSourceMgrBehaviour;
    if (!engine::PlayerPrefs::HasKey(Audio::BGM_KEY)) return;
    if (auto* slider = screens::Control<engine::Slider>(*this, "AudioSlider"))
        slider->SetValueWithoutNotify(engine::PlayerPrefs::GetFloat(Audio::BGM_KEY, slider->value()));
}

// Gives the cards of the CARD3D pool back before the views change, then hides the popup and the
// in-game screen and shows the hall. A missing pool is skipped, and the way to the hall still
// runs.
void SettingUIView::OnMenu() {
    Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Back_To_Main_Menu");
    if (auto pool = Vudura::PoolToolMgr::Ins().GetPool(Vudura::ObjectPoolName::CARD3D_POOL)) pool->UnSpawnAll();
    PlayButton();
    auto& facade = Vudura::VelmarFacade::Ins();
    facade.SendNotification(Notes::HIDE_SETTING_VIEW);
    facade.SendNotification(Notes::HIDE_TEST_GAME_MAIN_VIEW);
    facade.SendNotification(Notes::SHOW_GAMEHALL_VIEW);
}

// Starts the same level over. CHECK_LEVEL carries the level number, then CHANGE_TIME puts the full
// time back on the clock and restarts the stopwatch from zero, and START_TIME_UPDATE comes last so
// that the clock runs from the new time.
void SettingUIView::OnRefresh() {
    const DynamicData& data = DynamicData::Ins();
    PlayButton();
    Vudura::VelmarFacade::Ins().SendNotification(Notes::HIDE_SETTING_VIEW);
    auto& bus = Vudura::EventMsgMgr::Ins();
    bus.SendEvent(MessageDef::CHECK_LEVEL, {Vudura::Object(data.LevelID())});
    bus.SendEvent(MessageDef::CHANGE_TIME, {Vudura::Object(data.allTime())});
    bus.SendEvent(MessageDef::START_TIME_UPDATE, {Vudura::Object(true)});
}

// Resumes where the level stood: no CHANGE_TIME is sent, so the remaining time and the stopwatch's
// banked seconds are kept. The button, the back key and Resume() all end here.
void SettingUIView::OnExit() {
    PlayButton();
    Vudura::VelmarFacade::Ins().SendNotification(Notes::HIDE_SETTING_VIEW);
    Vudura::EventMsgMgr::Ins().SendEvent(MessageDef::START_TIME_UPDATE, {Vudura::Object(true)});
}

void SettingUIView::OnVolume(float value) {
    // Through the queue, as the audio manager expects; without one (no global manager yet) the
    // change has nowhere to go.
    auto* messages = Vudura::LocalMsgMgrBehaviour::Ins();
    if (!messages) {
        engine::Log::Warning("volume change with no local message queue");
        return;
    }
    // One slider value goes out twice, once for music and once for sound effects, which keeps the
    // two volumes equal.
    messages->SendAsynLocalMsg(Vudura::LocalMsgIdConstants::BGM_VOLUMN_CHANGED, Vudura::Object(value));
    messages->SendAsynLocalMsg(Vudura::LocalMsgIdConstants::SOUND_EFFECT_VOLUMN_CHANGED, Vudura::Object(value));
}

}  // namespace game
