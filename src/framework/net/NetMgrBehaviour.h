#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/scene/Component.h"
#include "framework/net/INetHandler.h"
#include "framework/net/INetMsgHandlerRegistry.h"
#include "framework/net/NetMgr.h"

namespace Vudura {

// A component that owns one network stack and polls it every frame with the frame's game
// time. Subclasses choose the net type and fill in the hooks; the connection's events come to
// the INetHandler methods, which do nothing here.
class NetMgrBehaviour : public engine::Component, public INetHandler, public INetMsgHandlerRegistry {
public:
    static constexpr float CONNECTING_TIMEOUT = 5.0f;

    // "- > IP :host   Port :port" in the log, then connects with this as the net handler.
    void Connect(const std::string& host, int port);

    void RegNetMsgHandler(std::optional<std::type_index> type, int nCmdMain, int nCmdSub,
                          NetMsgHandler handler) override;
    template <class T>
    void RegNetMsgHandler(int nCmdMain, int nCmdSub, NetMsgHandler handler) {
        mNetMgr->RegNetMsgHandler<T>(nCmdMain, nCmdSub, std::move(handler));
    }
    void UnregNetMsgHandler(int nCmdMain, int nCmdSub, const NetMsgHandler& handler) override;
    void UnregNetMsgHandler(int nCmdMain, int nCmdSub);
    void SendMsg(int nSvrId, int svrType, int nCmdMain, int nCmdSub, Vudura::Object msg);
    bool IsConnected() const;
    virtual void Reconnect();
    virtual void Disconnect();

    void OnConnectedSuccess() override {}
    void OnConnectedUpdate() override {}
    void OnConnectedTimeout() override {}
    void OnConnectedFailed() override {}
    void OnDisconnected() override {}
    void OnException(const std::string&, const std::string&) override {}
    float GetConnectingTimeout() override { return CONNECTING_TIMEOUT; }

    NetMgr* GetNetMgr() const { return mNetMgr.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual NetType GetNetType() { return NetType::none; }
    virtual void OnInit() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnCleanup() {}

    std::unique_ptr<NetMgr> mNetMgr;
};

}  // namespace Vudura
