#pragma once

#include <string>

#include "game/startup/LoadingInitMgrBehaviour.h"

namespace game {

// The login scene's initialiser: copies the settings as the start-up scene's does, makes sure the persistent object "GlobalMgr" has its global
// view manager, then builds the login scene's view manager on its own object.
class LoginInitMgrBehaviour : public LoadingInitMgrBehaviour {
public:
    std::string TypeName() const override { return "LoginInitMgrBehaviour"; }

protected:
    void OnInit() override;
};

}  // namespace game
