/*
 * Puts the hall and the level list into a view manager and gives their scene its background
 * picture. RegisterHallUIViews builds the background first, then the two screens, and
 * RegisterHallMediators adds the mediators under the same view ids. RegisterHallViews runs both
 * halves in that order for callers that have a single hook.
 */
#include "game/screens/HallViews.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIMgrBehaviour.h"
#include "framework/ui/UIViewIDConstants.h"
#include "game/screens/ChapterOptionMediator.h"
#include "game/screens/ChapterOptionUIView.h"
#include "game/screens/GameHallMediator.h"
#include "game/screens/GameHallUIView.h"

namespace game {
namespace {

constexpr const char* BACKGROUND_TEMPLATE = "Prefabs/BackgroundView";
// One background for the scene, however often the screens are registered.
constexpr const char* BACKGROUND_NAME = "BackgroundView";

}  // namespace

void RegisterHallUIViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* parent) {
    engine::GameObject* screens = parent ? parent : manager.UIRoot();
    // The background before the hall: the hall asks for its picture on its first show.
    engine::GameObject* layer = manager._Canvas1() ? manager._Canvas1() : manager.UIRoot();
    // A second registration finds the first one's background by name and builds none, so pictures
    // don't pile up in one layer. The layer is _Canvas1 when the manager has it, otherwise UIRoot.
    // A template that builds nothing is logged, and the screens are still registered after it.
    const bool present = layer && layer->transform()->Find(BACKGROUND_NAME);
    if (layer && !present && !Vudura::UIMgr::CreateUIViewObj(BACKGROUND_TEMPLATE, layer, true))
        engine::Log::Error(std::string("no background: \"") + BACKGROUND_TEMPLATE + "\" built nothing");
    manager.RegUIView<GameHallUIView>(Vudura::UIViewIDConstants::GAME_HALL_VIEW, GameHallUIView::TEMPLATE, screens,
                                      false, true);
    manager.RegUIView<ChapterOptionUIView>(Vudura::UIViewIDConstants::GAME_CHAPTER_OPTION,
                                           ChapterOptionUIView::TEMPLATE, screens, false, true);
}

void RegisterHallMediators(Vudura::UIMgrBehaviour& manager) {
    manager.RegMediator<GameHallMediator>(Vudura::UIViewIDConstants::GAME_HALL_VIEW);
    manager.RegMediator<ChapterOptionMediator>(Vudura::UIViewIDConstants::GAME_CHAPTER_OPTION);
}

void RegisterHallViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* parent) {
    RegisterHallUIViews(manager, parent);
    RegisterHallMediators(manager);
}

}  // namespace game
