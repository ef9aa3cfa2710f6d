#pragma once

#include <string>

#include "engine/core/Object.h"
#include "framework/messaging/Object.h"
#include "framework/ui/UIMgrBehaviour.h"

namespace game {

// The login scene's view manager: the login and phone-login screens and the busy indicator under
// the layout object "Login", the link to the login server opened, and the login screen shown.
// Once signed in the login screen's mediator asks for the content update ("UpdateGameAssets"),
// which runs here under its progress panel when the settings name a content server, and then
// goes on to the scene "Hall".
class LoginUIMgrBehaviour : public Vudura::UIMgrBehaviour {
public:
    static constexpr const char* LAYOUT_NAME = "Login";

    engine::GameObject* mLoginRoot() const { return m_LoginRoot.Get(); }

    std::string TypeName() const override { return "LoginUIMgrBehaviour"; }

protected:
    void OnInit() override;
    void InitUIViews() override;
    void RegMediators() override;
    void InitFinish() override;
    void OnCleanup() override;

private:
    void OnUpdateGameAssets(const Vudura::ObjectArray& args);

    engine::Ref<engine::GameObject> m_LoginRoot;
};

}  // namespace game
