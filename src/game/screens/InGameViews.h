#pragma once

namespace engine {
class GameObject;
}

namespace Vudura {
class UIMgrBehaviour;
}

namespace game {

// Registration of the in-game screen (1055) and its two popups, settings (1060) and failure
// (1063), with their mediators, for a scene's view manager to call from its view hook. Each
// view is built hidden under `parent` (the manager's UI root when null), mediator after view.
void RegisterTestGameMainViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* parent = nullptr);
void RegisterSettingViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* parent = nullptr);
void RegisterGameFailedViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* parent = nullptr);
// The controls help (1065), a popup over any screen.
void RegisterHelpViews(Vudura::UIMgrBehaviour& manager, engine::GameObject* parent = nullptr);

}  // namespace game
