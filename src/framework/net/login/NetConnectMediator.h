#pragma once

#include <string>

#include "framework/mvc/VelmarMediator.h"

namespace Vudura {

// The link came (back) up ("LOGIN_CONNECTED_SUCCESS"): a login that waited for it goes out now;
// otherwise, when a player was signed in, they are signed in again with a fresh signature, so a
// dropped link costs the player nothing.
class NetConnectMediator : public VelmarMediator {
public:
    static inline const std::string NAME = "NetConnectMediator";
    static inline const std::string LOGIN_CONNECTED_SUCCESS = "LOGIN_CONNECTED_SUCCESS";

    NetConnectMediator() : VelmarMediator(NAME) {}

protected:
    void OnLocalRegister() override;
};

}  // namespace Vudura
