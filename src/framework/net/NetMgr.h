#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "framework/net/NetMsgHandler.h"
#include "framework/net/NetMsgMgr.h"
#include "framework/net/NetType.h"
#include "framework/net/PacketDispatcherHandler.h"
#include "framework/net/PacketHandler.h"
#include "framework/net/PacketParseHandler.h"
#include "framework/net/TcpConnection.h"

namespace google::protobuf {
class Message;
}

namespace Vudura {

class INetHandler;

// One link with everything around it: the record table, the handler registry, the codec over
// the record table, the queue to the main thread over the registry, and the connection.
//
// The link key and the frame-size limit are the application data's at the moment a connection
// starts, so the settings read after this was made still apply.
class NetMgr {
public:
    explicit NetMgr(NetType netType);
    ~NetMgr();
    NetMgr(const NetMgr&) = delete;
    NetMgr& operator=(const NetMgr&) = delete;

    // The record type (a prototype, or null for a command without a body) and the listener.
    void RegNetMsgHandler(const google::protobuf::Message* prototype, int nCmdMain, int nCmdSub, NetMsgHandler handler);
    // A type token from a proxy; one no typed registration has named is kept without a record.
    void RegNetMsgHandler(std::optional<std::type_index> type, int nCmdMain, int nCmdSub, NetMsgHandler handler);
    template <class T>
    void RegNetMsgHandler(int nCmdMain, int nCmdSub, NetMsgHandler handler) {
        RegNetMsgHandler(&T::default_instance(), nCmdMain, nCmdSub, std::move(handler));
    }
    // The record type and every listener of the command.
    void UnregNetMsgHandler(int nCmdMain, int nCmdSub);
    // One listener; the record type goes once the command has no listener left.
    void UnregNetMsgHandler(int nCmdMain, int nCmdSub, const NetMsgHandler& handler);

    // Throw std::logic_error ("mHost is empty!", ...) as the connection does.
    void Connect(const std::string& host, int port, INetHandler* netHandler);
    void Reconnect();
    void Disconnect();
    bool IsConnected() const;
    bool OnUpdate(float delta);
    // Reconnects first when the link is down (which throws without a prior Connect), then
    // queues the packet, stamped with the local time and the player's id.
    void SendMsg(int nSvrId, int svrType, int nCmdMain, int nCmdSub, Object msg);

    TcpConnection& Connection() { return *mConnection; }
    PacketDispatcherHandler& Dispatcher() { return *mDispatcher; }
    NetMsgMgr& MsgMgr() { return *mNetMsgMgr; }
    PacketParseHandler& ParseHandler() { return *mParseHandler; }

private:
    void ApplySettings();

    std::unique_ptr<NetMsgMgr> mNetMsgMgr;
    std::unique_ptr<PacketParseHandler> mParseHandler;
    std::unique_ptr<PacketHandler> mPacketHandler;
    std::unique_ptr<PacketDispatcherHandler> mDispatcher;
    std::unique_ptr<TcpConnection> mConnection;
};

}  // namespace Vudura
