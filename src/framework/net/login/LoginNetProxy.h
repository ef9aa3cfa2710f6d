#pragma once

#include <string>

#include "framework/mvc/VelmarNetProxy.h"

namespace Vudura {

// The login server's answers. A guest, phone or stored-credential login that succeeds fills the
// player record, keeps the credentials for the next start (sealed, LoginDataStore), takes the
// busy indicator down and sends "LOGINGSUCCESS"; an error answer takes the indicator down and
// shows the server's message as a tip.
//
// Registered once for the whole run with the connection's proxy, so a re-login after a reconnect
// (in whatever scene) is answered too.
class LoginNetProxy : public VelmarNetProxy {
public:
    static inline const std::string NAME = "LoginNetProxy";
    static inline const std::string LOGINGSUCCESS = "LOGINGSUCCESS";

    LoginNetProxy();
};

}  // namespace Vudura
