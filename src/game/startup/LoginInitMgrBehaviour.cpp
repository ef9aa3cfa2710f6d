/*
 * Starts the login scene on the settings step inherited from the base class, but replaces the rest
 * of the base's OnInit, so crash reporting and usage analytics are not started from here.
 */
#include "game/startup/LoginInitMgrBehaviour.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/scene/GlobalUIMgrBehaviour.h"
#include "game/startup/LoginUIMgrBehaviour.h"

namespace game {

void LoginInitMgrBehaviour::OnInit() {
    ApplySettings();
    if (engine::GameObject* global = engine::GameObject::Find("GlobalMgr")) {
        // The global initialiser puts it on its own object, the child "Init".
        engine::GameObject* init = global->FindChild("Init");
        // Both places are checked so that a manager already there is not added a second time.
        const bool present = global->GetComponent<Vudura::GlobalUIMgrBehaviour>() ||
                             (init && init->GetComponent<Vudura::GlobalUIMgrBehaviour>());
        if (!present) global->AddComponent<Vudura::GlobalUIMgrBehaviour>();
    } else {
        engine::Log::Warning("login: no \"GlobalMgr\" object; the overlays and the link are missing");
    }
    // Added last, once the record is filled and the global manager has been dealt with.
    if (!gameObject()->GetComponent<LoginUIMgrBehaviour>()) gameObject()->AddComponent<LoginUIMgrBehaviour>();
}

}  // namespace game
