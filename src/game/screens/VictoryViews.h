#pragma once

namespace engine {
class GameObject;
}

namespace Vudura {
class UIMgrBehaviour;
}

namespace game {

// Registers the victory popup (1062) and the reward popup (1064) with their mediators, hidden,
// under `root` (the manager's UIRoot() when null). Call from the manager's InitUIViews.
void RegisterVictoryViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* root = nullptr);

// The same for the debug panel (1059).
void RegisterGMViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* root = nullptr);

}  // namespace game
