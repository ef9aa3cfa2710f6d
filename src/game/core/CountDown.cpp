/*
 * Counts a level's seconds down by adding up frame times and rewrites the text on each tick.
 * Start, and later each CHANGE_TIME event, take the time from the current level's shape record in
 * DynamicData. Draw both shows the value and restarts the second counter, so a reload also begins
 * with a full second.
 */
#include "game/core/CountDown.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/mvc/VelmarFacade.h"
#include "game/core/DynamicData.h"

namespace game {

// 125 s gives 2 and 5, shown as "02:05".
std::string CountDown::Format(int seconds) {
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return two(minutes) + ":" + two(rest);
}

void CountDown::Start() {
    m_timeText = gameObject()->GetComponent<engine::Text>();
    m_fTimeer = 0.0f;
    ReloadTime();
    Vudura::EventMsgMgr::Ins().RegisterEvent(Vudura::MessageDef::CHANGE_TIME,
                                             Vudura::EventFunc(this, &CountDown::OnChangeTime));
    m_registered = true;
    Draw();
}

void CountDown::OnDestroy() {
    // Start may not have run before the object is destroyed, so removal depends on the flag.
    if (m_registered)
        Vudura::EventMsgMgr::Ins().RemoveEvent(Vudura::MessageDef::CHANGE_TIME,
                                               Vudura::EventFunc(this, &CountDown::OnChangeTime));
    m_registered = false;
}

void CountDown::Update() {
    m_fTimeer += engine::Time::deltaTime();
    if (m_fTimeer <= 1.0f) return;
    m_iAllTime -= 1;
    Draw();
    // Zero is drawn and stays for its own second; the notification follows on the tick that
    // reaches -1.
    if (m_iAllTime < 0) Vudura::VelmarFacade::Ins().SendNotification(GAME_OVER_NOTIFICATION);
}

void CountDown::OnChangeTime(const Vudura::ObjectArray&) {
    ReloadTime();
    Draw();
}

void CountDown::ReloadTime() {
    const DynamicData& data = DynamicData::Ins();
    const LevelDataModel* level = data.getDataByID(data.LevelID());
    // A level id without a record, such as one not loaded, counts from 0.
    m_iAllTime = level ? level->allTime : 0;
}

void CountDown::Draw() {
    if (m_iAllTime < 0) return;
    m_fTimeer = 0.0f;
    if (engine::Text* text = m_timeText.Get()) text->SetText(Format(m_iAllTime));
}

}  // namespace game
