/*
 * Runs the popup of a lost level. Showing it prints the current level id from DynamicData; its two
 * buttons either restart that level through events or leave for the hall through notifications.
 * Both ways out send the popup's hide notification, and OnHide is where the background music
 * starts again, so neither button handles music itself.
 */
#include "game/screens/GameFailedUIView.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/MusicMgr.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/sdk/AnalyticsEventMgr.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/core/AduioPathConstant.h"
#include "game/core/DynamicData.h"
#include "game/screens/ViewControls.h"

namespace game {
namespace {
using Notes = Vudura::UIViewDisplayNotificationConstants;
using Vudura::MessageDef;
}  // namespace

void GameFailedUIView::OnControlInit() { m_levelIdText = screens::Control<engine::Text>(*this, "LevelIDText"); }

void GameFailedUIView::OnRegControlEvent() {
    if (auto* retry = screens::Control<engine::Button>(*this, "ReGameBtn"))
        retry->onClick().AddListener([this] { OnReGame(); });
    if (auto* back = screens::Control<engine::Button>(*this, "BackBtn")) back->onClick().AddListener([this] { OnBack(); });
}

void GameFailedUIView::OnShow(const Vudura::Body* body) {
    // The number is written before the base class shows the popup, so it does not appear with the
    // id of an earlier level.
    if (engine::Text* text = m_levelIdText.Get()) text->SetText(std::to_string(DynamicData::Ins().LevelID()));
    PopUIView::OnShow(body);
}

void GameFailedUIView::OnHide(const Vudura::Body* body) {
    PopUIView::OnHide(body);
    Vudura::MusicMgr::Ins().PlayBgm(AduioPathConstant::ADUIO_BGM_PATH, 1.0f);
}

// The order matters: the popup closes, CHECK_LEVEL sets up the level, CHANGE_TIME sends the full
// time, and only then does START_TIME_UPDATE set the clock running. allTime is read after
// CHECK_LEVEL through a reference, so it includes a change made by that event.
void GameFailedUIView::OnReGame() {
    const DynamicData& data = DynamicData::Ins();
    const int levelId = data.LevelID();
    Vudura::MusicMgr::Ins().PlayVoice(AduioPathConstant::ADUIO_BUTTON_PATH);
    Vudura::VelmarFacade::Ins().SendNotification(Notes::HIDE_GAME_FAILED_VIEW);
    auto& bus = Vudura::EventMsgMgr::Ins();
    bus.SendEvent(MessageDef::CHECK_LEVEL, {Vudura::Object(levelId)});
    bus.SendEvent(MessageDef::CHANGE_TIME, {Vudura::Object(data.allTime())});
    bus.SendEvent(MessageDef::START_TIME_UPDATE, {Vudura::Object(true)});
    Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Enter_Game", "Level_ID:" + std::to_string(levelId));
}

void GameFailedUIView::OnBack() {
    Vudura::MusicMgr::Ins().PlayVoice(AduioPathConstant::ADUIO_BUTTON_PATH);
    auto& facade = Vudura::VelmarFacade::Ins();
    // Both the game screen and this popup are told to hide before the hall is shown.
    facade.SendNotification(Notes::HIDE_TEST_GAME_MAIN_VIEW);
    facade.SendNotification(Notes::HIDE_GAME_FAILED_VIEW);
    facade.SendNotification(Notes::SHOW_GAMEHALL_VIEW);
}

}  // namespace game
