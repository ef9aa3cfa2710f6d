/*
 * Passes the proxy's name and the current GameNetMgr instance to VelmarNetProxy.
 */
#include "framework/net/NetConnectProxy.h"

#include "framework/net/GameNetMgr.h"

namespace Vudura {

NetConnectProxy::NetConnectProxy() : VelmarNetProxy(NAME, GameNetMgr::Ins()) {}

}  // namespace Vudura
