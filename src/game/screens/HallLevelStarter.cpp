/*
 * Takes the player from the hall or the level list onto the board, for an ordinary level or the
 * guided one. Each start hides the hall and sets the level id at once, then leaves two timed
 * steps: the first stores the time and swaps the hall for the game view, the second sets up the
 * board and starts the clock. The steps share their data through DynamicData.
 */
#include "game/screens/HallLevelStarter.h"

#include "engine/core/Log.h"
#include "framework/audio/MusicMgr.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/sdk/AnalyticsEventMgr.h"
#include "framework/timing/TimerCountHelper.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/core/AduioPathConstant.h"
#include "game/core/DynamicData.h"
#include "game/core/LevelPictures.h"
#include "game/progress/ExcelDataMgr.h"
#include "game/progress/LocalDataMgr.h"

namespace game {
namespace {

using Vudura::EventMsgMgr;
using Vudura::MessageDef;
using Vudura::Object;
using Vudura::UIViewDisplayNotificationConstants;
using Vudura::VelmarFacade;

// The time is stored before the events go out, so a listener that reads DynamicData finds the new
// value. The level number is only for display and may differ from the current level id.
void ShowGame(int shownLevel, int seconds) {
    DynamicData::Ins().SetAllTime(seconds);
    EventMsgMgr::Ins().SendEvent(MessageDef::SHOW_LEVELID, {Object(shownLevel)});
    EventMsgMgr::Ins().SendEvent(MessageDef::CHANGE_TIME, {Object(seconds)});
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_GAMEHALL_VIEW);
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::SHOW_TEST_GAME_MAIN_VIEW);
}

}  // namespace

// The chapter row wins whenever there is one. Otherwise the shape's own time is used, or 0 if
// there is no shape either, with a warning in both cases. GameVictoryUIView takes a result of 0 as
// a reason to keep the time already set.
int HallLevelStarter::LevelSeconds(int levelId) {
    if (const chapterItem* row = ExcelDataMgr::Ins().GetConfigTableDataByID(levelId)) return row->Time;
    const LevelDataModel* shape = DynamicData::Ins().getDataByID(levelId);
    const int seconds = shape ? shape->allTime : 0;
    engine::Log::Warning("level " + std::to_string(levelId) + " has no chapter row; its time is the shape's " +
                         std::to_string(seconds) + " s");
    return seconds;
}

void HallLevelStarter::StartLevel(int levelId, const std::string& state) {
    Vudura::MusicMgr::Ins().PlayVoice(AduioPathConstant::ADUIO_BUTTON_PATH);
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_CHAPTEROPTION_VIEW);
    EventMsgMgr::Ins().SendEvent(MessageDef::ANIM_HALL_VIEW_HIDE, {});
    DynamicData::Ins().SetLevelID(levelId);
    LevelPictures::Prefetch(levelId);
    const std::string value = "Level_ID:" + std::to_string(levelId);
    if (state == LocalDataMgr::STATE_PASSING) Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Enter_Game", value);
    if (state == LocalDataMgr::STATE_PASSED) Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Retry_Game", value);

    // The time is looked up for the level current when the timer fires, while the background and
    // the number shown use the id captured at the tap.
    Vudura::TimerCountHelper::In(SHOW_GAME_DELAY, [levelId] {
        const int seconds = LevelSeconds(DynamicData::Ins().LevelID());
        DynamicData::Ins().SetAllTime(seconds);
        EventMsgMgr::Ins().SendEvent(MessageDef::BACKGROUND_IMAGE_CHANGE, {Object(levelId)});
        ShowGame(levelId, seconds);
    });
    // Works on the view and the time prepared by the step above, so START_LEVEL_DELAY has to be
    // the longer delay.
    Vudura::TimerCountHelper::In(START_LEVEL_DELAY, [] {
        EventMsgMgr::Ins().SendEvent(MessageDef::CHECK_LEVEL, {Object(DynamicData::Ins().LevelID())});
        EventMsgMgr::Ins().SendEvent(MessageDef::START_TIME_UPDATE, {Object(true)});
    });
}

void HallLevelStarter::StartGuidedFromHall() {
    EventMsgMgr::Ins().SendEvent(MessageDef::ANIM_HALL_VIEW_HIDE, {});
    DynamicData::Ins().SetLevelID(1);
    Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Guider Entered");
    StartGuided(START_GUIDER_FROM_HALL_DELAY);
}

// Differs from the start in the hall by closing the level list, sending no analytics event and
// using its own delay.
void HallLevelStarter::StartGuidedFromList() {
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_CHAPTEROPTION_VIEW);
    EventMsgMgr::Ins().SendEvent(MessageDef::ANIM_HALL_VIEW_HIDE, {});
    DynamicData::Ins().SetLevelID(1);
    StartGuided(START_GUIDER_FROM_LIST_DELAY);
}

void HallLevelStarter::StartGuided(float startDelay) {
    // The guided level always has three minutes and shows level number 0.
    Vudura::TimerCountHelper::In(SHOW_GAME_DELAY, [] { ShowGame(0, GUIDER_SECONDS); });
    // START_GUIDER_GAME takes the place of the CHECK_LEVEL that StartLevel sends; the clock starts
    // after it in the same way.
    Vudura::TimerCountHelper::In(startDelay, [] {
        EventMsgMgr::Ins().SendEvent(MessageDef::START_GUIDER_GAME, {});
        EventMsgMgr::Ins().SendEvent(MessageDef::START_TIME_UPDATE, {Object(true)});
    });
}

}  // namespace game
