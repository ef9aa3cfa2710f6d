#pragma once

#include <memory>
#include <string>

#include "framework/net/HeartbeatMgr.h"
#include "framework/net/NetMgrBehaviour.h"
#include "framework/timing/TimerCountHelperHandle.h"

namespace Vudura {

// The game's network manager on the persistent start-up object. It builds the stack and the
// heartbeat and asks the address-echo service once; it opens no connection by itself.
//
// Once a connection is asked for it keeps one: every failure backs off (0, 0.3, 0.6 ... up to
// 2 s of game time) and tries the next gateway of the list, or the configured login server when
// the list is empty. A run of failed attempts is given up on after 7 s (the busy indicator's
// "reconnect failed"); at the third give-up in a row the player is asked whether to go on
// trying or to quit. The give-up clock runs from the first attempt of a run and is not
// restarted by the attempts that follow, so a server that refuses at once is given up on too.
class GameNetMgr : public NetMgrBehaviour {
public:
    static constexpr const char* RECONNECT_TAG = "OnReconnect";
    static constexpr float GIVE_UP_SECONDS = 7.0f;
    static constexpr int GIVE_UPS_BEFORE_ASKING = 3;
    static constexpr const char* RECONNECTING_TEXT = "正在尝试重新连接...";
    static constexpr const char* RECONNECT_FAILED_TEXT = "重新连接失败!";
    static constexpr const char* ASK_AGAIN_TEXT = "长时间重连失败,是否再次尝试重新连接?  (提示:取消将退出游戏!)";

    ~GameNetMgr() override;

    static GameNetMgr* Ins() { return s_ins; }

    std::string TypeName() const override { return "GameNetMgr"; }

    void Reconnect() override;
    void Disconnect() override;
    void OnConnectedSuccess() override;
    void OnConnectedFailed() override;
    void OnConnectedTimeout() override;
    void OnDisconnected() override;
    void OnException(const std::string& tag, const std::string& error) override;

    // The wait before the next attempt after `failures` failures in a row.
    static float ReconnectDelay(int failures);

    HeartbeatMgr* Heartbeat() const { return mHeartbeatMgr.get(); }
    int ReconnectCount() const { return _nReConnectCount; }
    int FailCount() const { return _nFailCount; }

protected:
    NetType GetNetType() override { return NetType::Login; }
    void OnInit() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnCleanup() override;

private:
    void SetIporPort();
    void OnReconnect();
    void OpenGiveUpWindow();
    void GiveUp();
    void Notify(const std::string& name);

    static inline GameNetMgr* s_ins = nullptr;

    std::unique_ptr<HeartbeatMgr> mHeartbeatMgr;
    int _nReConnectCount = 0;
    int _nFailCount = 0;
    float _fMaxWaitingTimer = 2.0f;
    float _fIntervalTimer = 0.3f;
    std::string _sModelName = RECONNECT_TAG;
    TimerCountHelper::Handle mGiveUpTimer;
};

}  // namespace Vudura
