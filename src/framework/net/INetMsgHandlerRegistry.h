#pragma once

#include <optional>
#include <typeindex>

#include "framework/net/NetMsgHandler.h"

namespace Vudura {

// What a proxy needs of the network component to hand it message handlers: the record type a
// command carries (none for commands without a body) and the listener, added and taken away
// one handler at a time.
class INetMsgHandlerRegistry {
public:
    virtual ~INetMsgHandlerRegistry() = default;

    virtual void RegNetMsgHandler(std::optional<std::type_index> type, int nCmdMain, int nCmdSub,
                                  NetMsgHandler handler) = 0;
    virtual void UnregNetMsgHandler(int nCmdMain, int nCmdSub, const NetMsgHandler& handler) = 0;
};

}  // namespace Vudura
