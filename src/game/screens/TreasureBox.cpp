/*
 * Takes a box from its level number to its prize and, when it is due, through its opening. SetData
 * must run before ChangeState, since it loads the prop counts that the opening pays out and
 * announces. The opening stores the props and the new state at once, then leaves two timers to
 * play the shake and send the prop message.
 */
#include "game/screens/TreasureBox.h"

#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/i18n/Tr.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiReference.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/timing/TimerCountHelper.h"
#include "game/core/DynamicData.h"
#include "game/progress/ExcelDataMgr.h"
#include "game/progress/LocalDataMgr.h"
#include "game/screens/ScreenTexts.h"

namespace game {

// A key the template lacks leaves its reference as it was, and the code that uses the four
// references checks each for null.
void TreasureBox::Deserialize(const engine::PropertyReader& reader) {
    if (reader.Has("LockImage")) m_LockImage = engine::ReadReference<engine::GameObject>(reader, "LockImage");
    if (reader.Has("OpenImage")) m_OpenImage = engine::ReadReference<engine::GameObject>(reader, "OpenImage");
    if (reader.Has("GoldFingerPrize")) m_GoldFingerPrize = engine::ReadReference<engine::Text>(reader, "GoldFingerPrize");
    if (reader.Has("RearrangePrize")) m_RearrangePrize = engine::ReadReference<engine::Text>(reader, "RearrangePrize");
}

void TreasureBox::SetImages(engine::GameObject* lockImage, engine::GameObject* openImage) {
    m_LockImage = lockImage;
    m_OpenImage = openImage;
}

void TreasureBox::SetData(int iLevelID) {
    m_iLevelID = iLevelID;
    const chapterItem* row = ExcelDataMgr::Ins().GetConfigTableDataByID(iLevelID);
    // A level the table lacks gives an empty box rather than the previous box's prize.
    m_iBoxGrade = row ? row->BoxGrade : 0;
    // The row's RegroupNum feeds the rearrange prop and its PropNum the gold finger.
    m_iRegroupPropNum = row ? row->RegroupNum : 0;
    m_iGoldfingerPropNum = row ? row->PropNum : 0;
    ShowPrizes();
}

void TreasureBox::ShowPrizes() {
    auto show = [](engine::Text* text, int count) {
        if (!text) return;
        text->SetText(ScreenTexts::Fill(engine::Tr("+{count}"), "count", count));
        // The prize's parent is the prop's picture, the text its caption.
        engine::GameObject* prize = text->gameObject()->transform()->parent()
                                        ? text->gameObject()->transform()->parent()->gameObject()
                                        : text->gameObject();
        // With RegroupNum 2 and PropNum 0, the rearrange caption reads "+2" and its picture shows,
        // while the gold finger's picture is hidden along with its "+0".
        prize->SetActive(count > 0);
    };
    show(m_GoldFingerPrize.Get(), m_iGoldfingerPropNum);
    show(m_RearrangePrize.Get(), m_iRegroupPropNum);
}

void TreasureBox::ChangeState(const std::string& strBoxState, int iLevelID) {
    if (strBoxState == LocalDataMgr::BOX_OPEN) {
        ShowOpen(true);
        return;
    }
    ShowOpen(false);
    // Only a due box goes on from here; any other state just leaves the closed picture showing.
    // Passing the due state again would write the props again, as nothing in this class remembers
    // a payout.
    if (strBoxState != LocalDataMgr::BOX_CLOSE) return;

    // The props are stored before any animation, so leaving the game mid-animation loses nothing.
    PropNumLocalWrite();
    DynamicData::Ins().bIsGameVictoryBtn = true;
    LocalDataMgr::Ins().ChangeBoxStateToOpen(iLevelID);
    Vudura::TimerCountHelper::In(this, SHAKE_DELAY, [this] {
        engine::GameObject* lockImage = LockImage();
        if (!lockImage) return;
        // The shake starts at 0.4 s and lasts 0.9 s, so the open picture replaces the closed one
        // at about 1.3 s.
        engine::Tweens::ShakeRotation(lockImage->transform(), SHAKE_DURATION, SHAKE_STRENGTH, SHAKE_VIBRATO,
                                      SHAKE_RANDOMNESS, true)
            .OnComplete([this] { ShowOpen(true); });
    });
    // Copied now, so a later SetData cannot change what the message announces at 1.7 s, about 0.4
    // s after the box opens. Gold fingers go first in the message, rearranges second.
    const int goldFingers = m_iGoldfingerPropNum;
    const int rearranges = m_iRegroupPropNum;
    Vudura::TimerCountHelper::In(this, FLY_PROP_DELAY, [goldFingers, rearranges] {
        Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::FLY_PROP,
                                             Vudura::ObjectArray{Vudura::Object(goldFingers), Vudura::Object(rearranges)});
    });
}

void TreasureBox::PropNumLocalWrite() {
    LocalDataMgr::Ins().ChangeRearrangeNum(m_iRegroupPropNum);
    LocalDataMgr::Ins().ChangeGoldFingerNum(m_iGoldfingerPropNum);
}

void TreasureBox::ShowOpen(bool open) {
    if (engine::GameObject* lockImage = LockImage()) lockImage->SetActive(!open);
    if (engine::GameObject* openImage = OpenImage()) openImage->SetActive(open);
}

void TreasureBox::OnDestroy() {
    // The shake's completion callback holds this box, so the tween must not outlive it.
    if (engine::GameObject* lockImage = LockImage()) engine::Tweens::KillTweensOf(lockImage->transform());
}

}  // namespace game
