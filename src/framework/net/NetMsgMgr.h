#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/net/NetMsgHandler.h"

namespace Vudura {

// The listeners of each command, called in registration order on the main thread.
class NetMsgMgr {
public:
    // A null handler or a key below 1 is ignored; the same handler twice runs twice.
    void RegNetMsgHandler(int nCmdMain, int nCmdSub, NetMsgHandler handler);
    void UnregNetMsgHandler(int nCmdMain, int nCmdSub);
    void UnregNetMsgHandler(int nCmdMain, int nCmdSub, const NetMsgHandler& handler);
    // From every command; emptied lists stay.
    void UnregNetMsgHandler(const NetMsgHandler& handler);

    // Handlers added during the call wait for the next message.
    void DispatcherMsgHandler(int nCmdMain, int nCmdSub, const Object& msg, std::int64_t now);

    std::size_t HandlerCount(int nCmdMain, int nCmdSub) const;

private:
    std::unordered_map<int, std::vector<NetMsgHandler>> mNetMsgHandlers;
};

}  // namespace Vudura
