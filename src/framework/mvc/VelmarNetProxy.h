#pragma once

#include <map>
#include <optional>
#include <string>
#include <typeindex>

#include "framework/mvc/MsgWarpper.h"
#include "framework/mvc/Proxy.h"
#include "framework/net/INetMsgHandlerRegistry.h"
#include "framework/net/NetRecordTypes.h"

namespace Vudura {

// A proxy that owns network handlers. Subclasses list them with RegNetMsgHandler in their
// constructor; registering the proxy with the facade hands them all to the network component,
// removing it takes them back.
class VelmarNetProxy : public Proxy {
public:
    // `net` may be null (no network component in this process): the handlers are then only kept.
    VelmarNetProxy(std::string name, INetMsgHandlerRegistry* net);

    static int MsgKey(int nCmdMain, int nCmdSub) { return (nCmdMain + 1) * 10000 + nCmdSub; }

    // A second handler for the same command pair throws std::invalid_argument.
    void RegNetMsgHandler(int nCmdMain, int nCmdSub, NetMsgHandler handler);
    template <class T>
    void RegNetMsgHandler(int nCmdMain, int nCmdSub, NetMsgHandler handler) {
        NetRecordTypes::Register<T>();
        Add(std::type_index(typeid(T)), nCmdMain, nCmdSub, std::move(handler));
    }

    void OnRegister() override;
    void OnRemove() override;

    const std::map<int, MsgWarpper>& NetHandlers() const { return mNetHandlers; }

protected:
    INetMsgHandlerRegistry* mNet;
    // Ordered by key, so registration with the network component goes in a fixed order.
    std::map<int, MsgWarpper> mNetHandlers;

private:
    void Add(std::optional<std::type_index> type, int nCmdMain, int nCmdSub, NetMsgHandler handler);
};

}  // namespace Vudura
