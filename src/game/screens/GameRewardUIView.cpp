/*
 * Fills and wires the reward popup. OnControlInit looks the controls up by key, OnRegControlEvent
 * subscribes to two bus events, and their handlers write the contents, each checking its arguments
 * before it touches a control. The OK button closes the popup through the same hide notification
 * that GameRewardMediator hands to its base.
 */
#include "game/screens/GameRewardUIView.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/screens/ViewControls.h"

namespace game {
namespace {

// Reads one argument without trusting the sender: an index past the end or a value that is not a T
// gives null, which the handlers take as a reason to ignore the event.
template <class T>
const T* Arg(const Vudura::ObjectArray& args, size_t index) {
    return index < args.size() ? args[index].TryAs<T>() : nullptr;
}

}  // namespace

void GameRewardUIView::OnControlInit() {
    const auto* refs = ViewReferences(*this);
    m_ExitBtn = ViewControl<engine::Button>(refs, "ExitBtn");
    m_RearrangeText = ViewControl<engine::Text>(refs, "RearrangeText");
    m_GoldFingerText = ViewControl<engine::Text>(refs, "GoldFingerText");
    m_GoldfingerRewardObject = ViewControl<engine::GameObject>(refs, "GoldfingerRewardObject");
    m_RearrangeRewardObject = ViewControl<engine::GameObject>(refs, "RearrangeRewardObject");
    m_GuideText = ViewControl<engine::Text>(refs, "GuideText");
}

void GameRewardUIView::OnRegControlEvent() {
    if (auto* exit = m_ExitBtn.Get()) SetCaption(exit->gameObject(), "OK");
    if (auto* exit = m_ExitBtn.Get())
        exit->onClick().AddListener([] {
            Vudura::VelmarFacade::Ins().SendNotification(Vudura::UIViewDisplayNotificationConstants::HIDE_GAME_REWARD_VIEW);
        });
    auto& bus = Vudura::EventMsgMgr::Ins();
    bus.RegisterEvent(Vudura::MessageDef::CHANGE_REWARDVIEW_TEXT,
                      Vudura::EventFunc(this, &GameRewardUIView::OnChangeRewardViewText));
    bus.RegisterEvent(Vudura::MessageDef::REFRESH_GUIDER_CONTENT,
                      Vudura::EventFunc(this, &GameRewardUIView::OnRefreshGuiderContent));
}

// Removes the two registrations made in OnRegControlEvent, with the same names and member
// functions, before the base clean-up; the bus would otherwise still hold handlers bound to this
// view.
void GameRewardUIView::OnRemove() {
    auto& bus = Vudura::EventMsgMgr::Ins();
    bus.RemoveEvent(Vudura::MessageDef::CHANGE_REWARDVIEW_TEXT,
                    Vudura::EventFunc(this, &GameRewardUIView::OnChangeRewardViewText));
    bus.RemoveEvent(Vudura::MessageDef::REFRESH_GUIDER_CONTENT,
                    Vudura::EventFunc(this, &GameRewardUIView::OnRefreshGuiderContent));
    PopUIView::OnRemove();
}

// Both counts are needed, else the popup stays as it was. With {2, 0} the rearrange row appears
// reading 2 and the gold finger row is hidden, though its text is still set to 0.
void GameRewardUIView::OnChangeRewardViewText(const Vudura::ObjectArray& args) {
    const int* rearranges = Arg<int>(args, 0);
    const int* goldFingers = Arg<int>(args, 1);
    if (!rearranges || !goldFingers) return;
    SetShown(m_RearrangeRewardObject.Get(), *rearranges != 0);
    SetShown(m_GoldfingerRewardObject.Get(), *goldFingers != 0);
    if (auto* text = m_RearrangeText.Get()) text->SetText(std::to_string(*rearranges));
    if (auto* text = m_GoldFingerText.Get()) text->SetText(std::to_string(*goldFingers));
}

// Needs both arguments as well; a false flag takes the OK button away while the guide text is
// still replaced.
void GameRewardUIView::OnRefreshGuiderContent(const Vudura::ObjectArray& args) {
    const bool* exitShown = Arg<bool>(args, 0);
    const std::string* guide = Arg<std::string>(args, 1);
    if (!exitShown || !guide) return;
    if (auto* exit = m_ExitBtn.Get()) exit->gameObject()->SetActive(*exitShown);
    if (auto* text = m_GuideText.Get()) text->SetText(*guide);
}

}  // namespace game
