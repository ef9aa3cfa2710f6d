/*
 * Fills and runs the controls help. Its two text columns come from the one table in Controls(),
 * and the close button goes through HIDE_HELP_VIEW rather than hiding the view itself. Opening it
 * over a running level stops the level's clock by message, and m_pausedClock carries that fact
 * from OnShow to OnHide so that the clock is started again.
 */
#include "game/screens/HelpUIView.h"

#include "engine/i18n/Tr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/UIMgrBehaviour.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/UIViewIDConstants.h"
#include "game/screens/TestGameMainUIView.h"
#include "game/screens/ViewControls.h"

namespace game {
namespace {

std::string Lines(const std::vector<std::pair<std::string, std::string>>& rows, bool actions) {
    std::string text;
    for (const auto& [action, how] : rows) {
        if (!text.empty()) text += "\n";
        text += engine::Tr(actions ? action : how);
    }
    return text;
}

void SendClock(bool run) {
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::START_TIME_UPDATE, {Vudura::Object(run)});
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& HelpUIView::Controls() {
    static const std::vector<std::pair<std::string, std::string>> rows = {
        {"Turn the shape", "Drag outside the buttons"},
        {"Pick a cube", "Click it, then its twin"},
        {"Shuffle / gold finger", "The buttons at the bottom"},
        {"Hint", "H"},
        {"Pause / resume", "P, Space or Esc"},
        {"Close a panel", "Esc"},
        {"Controls (this help)", "F1"},
        {"Fullscreen", "F11"},
        {"Quit", "Esc twice in the hall, Ctrl+Q"},
    };
    return rows;
}

void HelpUIView::OnControlInit() {
    PopUIView::OnControlInit();
    if (auto* title = screens::Control<engine::Text>(*this, "TitleText")) title->SetText(engine::Tr("Controls"));
    if (auto* actions = screens::Control<engine::Text>(*this, "ActionsText")) actions->SetText(Lines(Controls(), true));
    if (auto* keys = screens::Control<engine::Text>(*this, "KeysText")) keys->SetText(Lines(Controls(), false));
    if (auto* close = screens::ControlObject(*this, "CloseBtn")) SetCaption(close, engine::Tr("Close"));
}

void HelpUIView::OnRegControlEvent() {
    PopUIView::OnRegControlEvent();
    if (auto* close = screens::Control<engine::Button>(*this, "CloseBtn"))
        close->onClick().AddListener([] {
            Vudura::VelmarFacade::Ins().SendNotification(Vudura::UIViewDisplayNotificationConstants::HIDE_HELP_VIEW);
        });
}

void HelpUIView::OnShow(const Vudura::Body* body) {
    PopUIView::OnShow(body);
    // Only a clock that is counting: a paused level (settings open) stays paused after the help.
    Vudura::UIMgr* table = Behaviour() ? Behaviour()->UIMgrObj() : nullptr;
    const int hudId = Vudura::UIViewIDConstants::TEST_GAME_MAIN_VIEW;
    auto* hud = table && table->IsShow(hudId) ? dynamic_cast<TestGameMainUIView*>(table->GetUIView(hudId).get())
                                              : nullptr;
    // True when the in-game screen is shown, its clock is not paused and it has time above
    // IDLE_TIME. In the hall there is no shown HUD, so this is false and no clock message goes
    // out.
    m_pausedClock = hud && !hud->ClockPaused() && hud->iCurTime > TestGameMainUIView::IDLE_TIME;
    if (m_pausedClock) SendClock(false);
}

void HelpUIView::OnHide(const Vudura::Body* body) {
    PopUIView::OnHide(body);
    // Skipped when the clock was already stopped at opening, for example by the settings popup,
    // which then resumes it itself.
    if (m_pausedClock) SendClock(true);
    m_pausedClock = false;
}

}  // namespace game
