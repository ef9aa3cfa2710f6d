/*
 * Keeps a list of listeners for each command and calls them when a message arrives. The two
 * command numbers are folded into one integer by PacketParseHandler::Key, which registration,
 * removal and dispatch share.
 */
#include "framework/net/NetMsgMgr.h"

#include <algorithm>

#include "framework/net/PacketParseHandler.h"

namespace Vudura {

void NetMsgMgr::RegNetMsgHandler(int nCmdMain, int nCmdSub, NetMsgHandler handler) {
    const int key = PacketParseHandler::Key(nCmdMain, nCmdSub);
    if (!handler || key < 1) return;
    mNetMsgHandlers[key].push_back(std::move(handler));
}

void NetMsgMgr::UnregNetMsgHandler(int nCmdMain, int nCmdSub) { mNetMsgHandlers.erase(PacketParseHandler::Key(nCmdMain, nCmdSub)); }

void NetMsgMgr::UnregNetMsgHandler(int nCmdMain, int nCmdSub, const NetMsgHandler& handler) {
    auto it = mNetMsgHandlers.find(PacketParseHandler::Key(nCmdMain, nCmdSub));
    if (it == mNetMsgHandlers.end()) return;
    // Removes the first equal entry only, so a handler registered twice still runs once
    // afterwards.
    auto found = std::find(it->second.begin(), it->second.end(), handler);
    if (found != it->second.end()) it->second.erase(found);
    if (it->second.empty()) mNetMsgHandlers.erase(it);
}

void NetMsgMgr::UnregNetMsgHandler(const NetMsgHandler& handler) {
    for (auto& [key, list] : mNetMsgHandlers) std::erase(list, handler);
}

void NetMsgMgr::DispatcherMsgHandler(int nCmdMain, int nCmdSub, const Object& msg, std::int64_t now) {
    auto it = mNetMsgHandlers.find(PacketParseHandler::Key(nCmdMain, nCmdSub));
    if (it == mNetMsgHandlers.end()) return;
    // A copy: a handler may register or remove handlers, even of this very command.
    const std::vector<NetMsgHandler> handlers = it->second;
    // A handler removed during this loop still gets the current message. One that throws ends the
    // loop, and the exception goes to the caller.
    for (const NetMsgHandler& handler : handlers) handler(msg, now);
}

std::size_t NetMsgMgr::HandlerCount(int nCmdMain, int nCmdSub) const {
    auto it = mNetMsgHandlers.find(PacketParseHandler::Key(nCmdMain, nCmdSub));
    // Zero for an unknown command and for a list that was emptied but kept.
    return it == mNetMsgHandlers.end() ? 0 : it->second.size();
}

}  // namespace Vudura
