#pragma once

#include <string>

#include "framework/mvc/VelmarNetProxy.h"

namespace Vudura {

// The connection's proxy over the game's network manager. It carries no handlers of its own;
// it is the place a screen's connection handlers would be listed.
class NetConnectProxy : public VelmarNetProxy {
public:
    static inline const std::string NAME = "NetConnectProxy";

    // Over GameNetMgr::Ins(), which may be null (the handlers are then only kept).
    NetConnectProxy();
};

}  // namespace Vudura
