/*
 * Registers the in-game screen, settings, failure and help popups with a view manager. The four
 * public functions differ in their view id, template and view and mediator types; the shared
 * Register template does the work, so a change to the order or to the default parent belongs
 * there.
 */
#include "game/screens/InGameViews.h"

#include "framework/ui/UIMgrBehaviour.h"
#include "framework/ui/UIViewIDConstants.h"
#include "game/screens/GameFailedMediator.h"
#include "game/screens/HelpMediator.h"
#include "game/screens/SettingMediator.h"
#include "game/screens/TestGameMainMediator.h"

namespace game {
namespace {

template <class View, class Mediator>
void Register(Vudura::UIMgrBehaviour& manager, int viewId, const char* resource, engine::GameObject* parent) {
    // A null parent falls back to the manager's UIRoot, read at the time of the call.
    engine::GameObject* root = parent ? parent : manager.UIRoot();
    // The mediator is registered under the same id, and just when RegUIView succeeds, so a view
    // that could not be registered leaves no mediator behind.
    if (manager.RegUIView<View>(viewId, resource, root, false, true)) manager.RegMediator<Mediator>(viewId);
}

}  // namespace

void RegisterTestGameMainViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* parent) {
    Register<TestGameMainUIView, TestGameMainMediator>(manager, Vudura::UIViewIDConstants::TEST_GAME_MAIN_VIEW,
                                                       TestGameMainUIView::TEMPLATE, parent);
}

void RegisterSettingViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* parent) {
    Register<SettingUIView, SettingMediator>(manager, Vudura::UIViewIDConstants::SETTING_VIEW, SettingUIView::TEMPLATE,
                                             parent);
}

void RegisterGameFailedViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* parent) {
    Register<GameFailedUIView, GameFailedMediator>(manager, Vudura::UIViewIDConstants::GAME_FAILED_VIEW,
                                                   GameFailedUIView::TEMPLATE, parent);
}

void RegisterHelpViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* parent) {
    Register<HelpUIView, HelpMediator>(manager, Vudura::UIViewIDConstants::HELP_VIEW, HelpUIView::TEMPLATE, parent);
}

}  // namespace game
