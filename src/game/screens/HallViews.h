#pragma once

namespace engine {
class GameObject;
}
namespace Vudura {
class UIMgrBehaviour;
}

namespace game {

// Registers the hall (1017) and the level list (1061) with their mediators on the start-up
// scene's view manager, views hidden until shown, and puts the background picture under the
// bottom layer. Call from the manager's InitUIViews; the mediators are registered in the same
// call, after both views.
// `parent` is where the two screens' roots go (the start-up manager's "Loading" layout object);
// null puts them under the manager's UIRoot.
void RegisterHallViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* parent = nullptr);
// The two halves, for a manager that registers views and mediators in separate hooks.
void RegisterHallUIViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* parent = nullptr);
void RegisterHallMediators(Vudura::UIMgrBehaviour& manager);

}  // namespace game
