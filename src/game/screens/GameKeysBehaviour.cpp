/*
 * Polls the keyboard once per Update and turns key presses into pause, help and quit. Keys are
 * ignored while a text field has them, and holding Ctrl shuts out the plain shortcuts. What a key
 * does depends on the popup on top of PopUIView's stack and on whether the game screen is showing.
 * Quitting from a level stops the clock and asks first, and the clock restarts only if this class
 * stopped it.
 */
#include "game/screens/GameKeysBehaviour.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/i18n/Tr.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/PopUIView.h"
#include "framework/ui/UIMgrBehaviour.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/UIViewIDConstants.h"
#include "framework/ui/overlays/TipsPanelMediator.h"
#include "framework/ui/overlays/TipsPanelUIView.h"
#include "game/screens/SettingUIView.h"
#include "game/screens/TestGameMainUIView.h"

namespace game {
namespace {

using Ids = Vudura::UIViewIDConstants;
using Notes = Vudura::UIViewDisplayNotificationConstants;
using engine::Input;
using engine::KeyCode;

bool TextFieldEditing() {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    engine::InputField* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    return field && field->isFocused();
}

// Being shown is checked first, since a view may exist while hidden. The returned pointer does not
// keep the view alive, so use it at once and do not store it.
TestGameMainUIView* ShownHud(Vudura::UIMgr* screens) {
    if (!screens || !screens->IsShow(Ids::TEST_GAME_MAIN_VIEW)) return nullptr;
    return dynamic_cast<TestGameMainUIView*>(screens->GetUIView(Ids::TEST_GAME_MAIN_VIEW).get());
}

void Quit() {
    if (engine::Engine* engine = engine::Engine::Current()) engine->Quit();
}

void SendClock(bool run) {
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::START_TIME_UPDATE, {Vudura::Object(run)});
}

}  // namespace

// The screen manager is looked up on this component's own GameObject; without a UIMgrBehaviour
// there the result is null, which the callers handle.
Vudura::UIMgr* GameKeysBehaviour::Screens() const {
    auto* manager = gameObject()->GetComponent<Vudura::UIMgrBehaviour>();
    return manager ? manager->UIMgrObj() : nullptr;
}

void GameKeysBehaviour::Update() {
    // The field may have taken this key already and let go of the focus earlier in the frame.
    const bool fieldHadKeys = m_fieldEditing || TextFieldEditing();
    // Stored for the next frame, after the old value was used above. If Enter ends an edit in this
    // frame, the old value is still true and the key is ignored; shortcuts work again from the
    // next frame.
    m_fieldEditing = TextFieldEditing();
    if (fieldHadKeys) return;
    if (Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl)) {
        // Ctrl with any other key is no plain key press: Ctrl+P must not pause.
        if (Input::GetKeyDown(KeyCode::Q)) AskToQuit();
        return;
    }
    if (Input::GetKeyDown(KeyCode::F1)) ToggleHelp();
    if (Input::GetKeyDown(KeyCode::P) || Input::GetKeyDown(KeyCode::Space)) TogglePause();
}

void GameKeysBehaviour::TogglePause() {
    Vudura::UIMgr* screens = Screens();
    std::shared_ptr<Vudura::PopUIView> top = Vudura::PopUIView::PopUiMgr.Peek();
    // The settings popup doubles as the pause screen, so the same key that opened it resumes the
    // game.
    if (auto* settings = dynamic_cast<SettingUIView*>(top.get())) {
        settings->Resume();
        return;
    }
    // Another popup on top (victory, failure, help) has the player's attention already.
    if (top) return;
    if (TestGameMainUIView* hud = ShownHud(screens)) hud->OpenPause();
}

void GameKeysBehaviour::ToggleHelp() {
    Vudura::UIMgr* screens = Screens();
    if (!screens) return;
    auto& facade = Vudura::VelmarFacade::Ins();
    facade.SendNotification(screens->IsShow(Ids::HELP_VIEW) ? Notes::HIDE_HELP_VIEW : Notes::SHOW_HELP_VIEW);
}

void GameKeysBehaviour::AskToQuit() {
    TestGameMainUIView* hud = ShownHud(Screens());
    // With no level on screen there is nothing to lose, so the game quits without asking.
    if (!hud) {
        Quit();
        return;
    }
    // Already asking: a second Ctrl+Q is the answer.
    if (std::dynamic_pointer_cast<Vudura::TipsPanelUIView>(Vudura::PopUIView::PopUiMgr.Peek())) {
        Quit();
        return;
    }
    // The level waits while the player decides; a clock that was already stopped stays so.
    m_askingStoppedClock = !hud->ClockPaused() && hud->iCurTime > TestGameMainUIView::IDLE_TIME;
    if (m_askingStoppedClock) SendClock(false);
    // The panel keeps this callback and may outlast the component, so it holds a Ref instead of a
    // bare this.
    engine::Ref<GameKeysBehaviour> self = this;
    auto resume = [self] {
        if (!self || !self->m_askingStoppedClock) return;
        // Cleared before the clock restarts, so a repeated call does nothing.
        self->m_askingStoppedClock = false;
        SendClock(true);
    };
    Vudura::TipsPanelMediator::Show(engine::Tr(QUIT_QUESTION), [] { Quit(); }, resume);
}

}  // namespace game
