/*
 * Collects network handlers in a map keyed by command pair, gives them to the network component
 * when the proxy is registered and withdraws them on removal. A handler added after OnRegister is
 * stored but not handed over by Add.
 */
#include "framework/mvc/VelmarNetProxy.h"

#include <stdexcept>

namespace Vudura {

VelmarNetProxy::VelmarNetProxy(std::string name, INetMsgHandlerRegistry* net) : Proxy(std::move(name)), mNet(net) {}

void VelmarNetProxy::RegNetMsgHandler(int nCmdMain, int nCmdSub, NetMsgHandler handler) {
    Add(std::nullopt, nCmdMain, nCmdSub, std::move(handler));
}

void VelmarNetProxy::Add(std::optional<std::type_index> type, int nCmdMain, int nCmdSub, NetMsgHandler handler) {
    // For example, main 1 and sub 5 give (1 + 1) * 10000 + 5 = 20005. The check matters because
    // emplace would silently keep the old entry.
    const int key = MsgKey(nCmdMain, nCmdSub);
    if (mNetHandlers.count(key))
        throw std::invalid_argument(GetProxyName() + ": a handler for [" + std::to_string(nCmdMain) + "][" +
                                    std::to_string(nCmdSub) + "] is already registered");
    mNetHandlers.emplace(key, MsgWarpper{type, nCmdMain, nCmdSub, std::move(handler)});
}

void VelmarNetProxy::OnRegister() {
    if (!mNet) return;
    for (const auto& [key, record] : mNetHandlers)
        mNet->RegNetMsgHandler(record.HandlerType, record.NCmdMain, record.NCmdSub, record.Handler);
}

void VelmarNetProxy::OnRemove() {
    if (mNet)
        for (const auto& [key, record] : mNetHandlers) mNet->UnregNetMsgHandler(record.NCmdMain, record.NCmdSub, record.Handler);
    // Cleared last, since the loop needs the records; registering this object again hands over
    // only handlers added since.
    mNetHandlers.clear();
}

}  // namespace Vudura
