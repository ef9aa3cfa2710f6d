/*
 * Wires one network link together and forwards calls to its parts. Registration fills two tables
 * under the same command pair: the record type used to decode a body, and the listener that
 * receives it. Connecting and reconnecting first copy the key and the frame limit from
 * AppBaseDataVO. Outgoing messages are wrapped in a Packet for the connection, and OnUpdate must
 * be called regularly to drive it.
 */
#include "framework/net/NetMgr.h"

#include "engine/core/Log.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/NetRecordTypes.h"
#include "framework/timing/TimeUtility.h"

namespace Vudura {

// The parts hold raw pointers to one another, so each is built after those it points to, in the
// order the header declares them. The codec starts with an empty key; ApplySettings supplies the
// real one.
NetMgr::NetMgr(NetType netType)
    : mNetMsgMgr(std::make_unique<NetMsgMgr>()),
      mParseHandler(std::make_unique<PacketParseHandler>()),
      mPacketHandler(std::make_unique<PacketHandler>(mParseHandler.get(), std::string())),
      mDispatcher(std::make_unique<PacketDispatcherHandler>(mNetMsgMgr.get())),
      mConnection(std::make_unique<TcpConnection>(netType)) {
    mConnection->SetPacketHandler(mPacketHandler.get());
    mConnection->SetPacketDispatcherHandler(mDispatcher.get());
}

// The connection's workers use the codec and the queue, so it goes first.
NetMgr::~NetMgr() { mConnection.reset(); }

void NetMgr::RegNetMsgHandler(const google::protobuf::Message* prototype, int nCmdMain, int nCmdSub,
                              NetMsgHandler handler) {
    mParseHandler->RegMsgTypeHandler(nCmdMain, nCmdSub, prototype);
    mNetMsgMgr->RegNetMsgHandler(nCmdMain, nCmdSub, std::move(handler));
}

// An empty type means a command without a body and is no error. A type NetRecordTypes does not
// know is logged, yet its listener is still registered.
void NetMgr::RegNetMsgHandler(std::optional<std::type_index> type, int nCmdMain, int nCmdSub, NetMsgHandler handler) {
    const google::protobuf::Message* prototype = type ? NetRecordTypes::Find(*type) : nullptr;
    if (type && !prototype)
        engine::Log::Error("NetMgr: [" + std::to_string(nCmdMain) + "][" + std::to_string(nCmdSub) +
                           "] names a type that is not a known record; its bodies are not decoded");
    RegNetMsgHandler(prototype, nCmdMain, nCmdSub, std::move(handler));
}

void NetMgr::UnregNetMsgHandler(int nCmdMain, int nCmdSub) {
    mParseHandler->UnregMsgTypeHandler(nCmdMain, nCmdSub);
    mNetMsgMgr->UnregNetMsgHandler(nCmdMain, nCmdSub);
}

void NetMgr::UnregNetMsgHandler(int nCmdMain, int nCmdSub, const NetMsgHandler& handler) {
    mNetMsgMgr->UnregNetMsgHandler(nCmdMain, nCmdSub, handler);
    // The record type stays while another listener of the command still needs bodies decoded.
    if (mNetMsgMgr->HandlerCount(nCmdMain, nCmdSub) == 0) mParseHandler->UnregMsgTypeHandler(nCmdMain, nCmdSub);
}

void NetMgr::ApplySettings() {
    const AppBaseDataVO& data = AppBaseDataVO::Ins();
    mPacketHandler->SetKey(data.SSvrKey);
    mConnection->SetMaxFrameBytes(data.MaxFrameBytes);
}

void NetMgr::Connect(const std::string& host, int port, INetHandler* netHandler) {
    mConnection->SetNetHandler(netHandler);
    ApplySettings();
    mConnection->Connect(host, port);
}

void NetMgr::Reconnect() {
    ApplySettings();
    mConnection->Reconnect();
}

void NetMgr::Disconnect() { mConnection->Disconnect(); }

bool NetMgr::IsConnected() const { return mConnection->IsConnected(); }

bool NetMgr::OnUpdate(float delta) { return mConnection->OnUpdate(delta); }

void NetMgr::SendMsg(int nSvrId, int svrType, int nCmdMain, int nCmdSub, Object msg) {
    // A Connect must have come before, since Reconnect relies on its host and port.
    if (!IsConnected()) Reconnect();
    mConnection->SendPacket(Packet(nSvrId, svrType, nCmdMain, nCmdSub, std::move(msg), TimeUtility::ClientNow()));
}

}  // namespace Vudura
