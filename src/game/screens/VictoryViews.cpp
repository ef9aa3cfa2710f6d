/*
 * Ties each popup's view to its mediator in the UI manager through a shared VIEW_ID. The debug
 * panel has its own function, so it can be registered separately from the victory and reward
 * popups.
 */
#include "game/screens/VictoryViews.h"

#include "framework/ui/UIMgrBehaviour.h"
#include "game/screens/GMMediator.h"
#include "game/screens/GameRewardMediator.h"
#include "game/screens/GameVictoryMediator.h"

namespace game {

void RegisterVictoryViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* root) {
    // Resolved once, so both popups get the same parent.
    if (!root) root = manager.UIRoot();
    manager.RegUIView<GameVictoryUIView>(GameVictoryUIView::VIEW_ID, GameVictoryUIView::TEMPLATE, root, false, true);
    manager.RegUIView<GameRewardUIView>(GameRewardUIView::VIEW_ID, GameRewardUIView::TEMPLATE, root, false, true);
    // These ids must match the ones used for the views above.
    manager.RegMediator<GameVictoryMediator>(GameVictoryUIView::VIEW_ID);
    manager.RegMediator<GameRewardMediator>(GameRewardUIView::VIEW_ID);
}

void RegisterGMViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* root) {
    if (!root) root = manager.UIRoot();
    manager.RegUIView<GMUIView>(GMUIView::VIEW_ID, GMUIView::TEMPLATE, root, false, true);
    manager.RegMediator<GMMediator>(GMUIView::VIEW_ID);
}

}  // namespace game
