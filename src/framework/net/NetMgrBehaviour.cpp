/*
 * Ties a NetMgr to a component's life: created in Awake, polled in Update, disconnected in
 * OnDestroy. The other methods forward to it, so they need Awake to have run first; IsConnected
 * and Disconnect also accept a missing stack. Subclasses act through the hooks called from these
 * steps.
 */
#include "framework/net/NetMgrBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/res/Resources.h"

namespace Vudura {

void NetMgrBehaviour::Awake() {
    // The stack exists before OnInit, so a subclass can register handlers there.
    mNetMgr = std::make_unique<NetMgr>(GetNetType());
    OnInit();
}

void NetMgrBehaviour::Start() { OnStart(); }

void NetMgrBehaviour::Update() {
    // Network events are polled before the subclass's own frame work.
    mNetMgr->OnUpdate(engine::Time::deltaTime());
    OnUpdate();
}

void NetMgrBehaviour::OnDestroy() {
    // The link goes down before OnCleanup releases what the subclass holds.
    Disconnect();
    OnCleanup();
    if (engine::Resources* store = engine::Resources::Current()) store->UnloadUnusedAssets();
}

void NetMgrBehaviour::Connect(const std::string& host, int port) {
    engine::Log::Info("- > IP :" + host + "   Port :" + std::to_string(port));
    mNetMgr->Connect(host, port, this);
}

void NetMgrBehaviour::RegNetMsgHandler(std::optional<std::type_index> type, int nCmdMain, int nCmdSub,
                                       NetMsgHandler handler) {
    mNetMgr->RegNetMsgHandler(type, nCmdMain, nCmdSub, std::move(handler));
}

void NetMgrBehaviour::UnregNetMsgHandler(int nCmdMain, int nCmdSub, const NetMsgHandler& handler) {
    mNetMgr->UnregNetMsgHandler(nCmdMain, nCmdSub, handler);
}

void NetMgrBehaviour::UnregNetMsgHandler(int nCmdMain, int nCmdSub) { mNetMgr->UnregNetMsgHandler(nCmdMain, nCmdSub); }

void NetMgrBehaviour::SendMsg(int nSvrId, int svrType, int nCmdMain, int nCmdSub, Vudura::Object msg) {
    mNetMgr->SendMsg(nSvrId, svrType, nCmdMain, nCmdSub, std::move(msg));
}

bool NetMgrBehaviour::IsConnected() const { return mNetMgr && mNetMgr->IsConnected(); }

void NetMgrBehaviour::Reconnect() { mNetMgr->Reconnect(); }

void NetMgrBehaviour::Disconnect() {
    if (mNetMgr) mNetMgr->Disconnect();
}

}  // namespace Vudura
