/*
 * Keeps the login connection going. The connection's callbacks end in OnConnectedSuccess, which
 * resets the counters and timers, or in one of the failure handlers, which go through OnReconnect
 * to Reconnect, at once or after a delay. Each Reconnect picks a gateway and makes sure the
 * give-up clock is running; GiveUp ends the run after repeated give-ups and leaves the choice to
 * the player. Disconnect puts all of this state back to its start.
 */
#include "framework/net/GameNetMgr.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "framework/messaging/Body.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/net/AddressEcho.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/EnvContext.h"
#include "framework/ui/overlays/ChrysanthemumMediator.h"
#include "framework/ui/overlays/TipsMediator.h"
#include "framework/ui/overlays/TipsPanelMediator.h"

namespace Vudura {

GameNetMgr::~GameNetMgr() {
    // A newer instance may have taken over s_ins, and its pointer must survive the end of this
    // one.
    if (s_ins == this) s_ins = nullptr;
}

void GameNetMgr::OnInit() {
    s_ins = this;
    mHeartbeatMgr = std::make_unique<HeartbeatMgr>(this);
    TimerCountHelper::AddNotRemoveActive(_sModelName);
    // Heartbeat replies are decoded as command (0, 0) with the server's time; the heartbeat
    // listens on the heart slot, so the reply is handed on there.
    mNetMgr->RegNetMsgHandler(nullptr, 0, 0, NetMsgHandler(this, "BroadcastHeart", [](const Vudura::Object& msg, std::int64_t) {
        EventMsgMgr::Ins().BroadcastHeart(msg);
    }));
}

void GameNetMgr::OnStart() {
    // The address-echo service is a setting, and the start-up scene's initialiser reads the
    // settings after this component is made; by the first frame they are in place.
    AddressEcho::Request(AppBaseDataVO::Ins().IpEchoUrl);
}

void GameNetMgr::OnUpdate() { mHeartbeatMgr->OnUpdate(engine::Time::deltaTime()); }

void GameNetMgr::OnCleanup() { mHeartbeatMgr->StopHeartbeat(); }

float GameNetMgr::ReconnectDelay(int failures) {
    // One failure gives 0.3 s, two give 0.6 s, and from seven on (2.1 s) the cap of 2 s holds.
    return std::clamp(0.3f * static_cast<float>(failures), 0.3f, 2.0f);
}

void GameNetMgr::SetIporPort() {
    AppBaseDataVO& data = AppBaseDataVO::Ins();
    std::vector<VoGateWayItem>& gates = data.VoGateLists;
    if (gates.empty()) {
        engine::Log::Info("GameNetMgr: no gateway; reconnecting to the configured login server");
        return;
    }
    // IsUse means already tried in this round. With every gateway marked, the marks are cleared
    // and the round starts again at the first.
    auto gate = std::find_if(gates.begin(), gates.end(), [](const VoGateWayItem& g) { return !g.IsUse; });
    if (gate == gates.end()) {
        for (VoGateWayItem& g : gates) g.IsUse = false;
        gate = gates.begin();
    }
    // Marked before the address is checked, so a bad entry is not picked again until the next
    // round.
    gate->IsUse = true;
    int port = 0;
    const std::string& text = gate->loginPort;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The whole text must be a number: "6101x" stops the parser before the end and is refused.
    // LoginIp and LoginPort then stay as they were, and this attempt uses them.
    if (error != std::errc() || end != text.data() + text.size() || port <= 0 || port > 65535 || gate->loginIp.empty()) {
        engine::Log::Warning("GameNetMgr: gateway \"" + gate->loginIp + ":" + text + "\" is not an address; skipped");
        return;
    }
    data.LoginIp = gate->loginIp;
    data.LoginPort = port;
}

void GameNetMgr::Reconnect() {
    // The address has to be chosen first, because the base class's Reconnect below does the
    // connecting.
    SetIporPort();
    engine::Log::Info("GameNetMgr: reconnecting to " + AppBaseDataVO::Ins().LoginIp + ":" +
                      std::to_string(AppBaseDataVO::Ins().LoginPort));
    OpenGiveUpWindow();
    mNetMgr->Connection().SetNetHandler(this);
    try {
        NetMgrBehaviour::Reconnect();
    } catch (const std::logic_error& e) {
        // Nowhere to connect to (no gateway and no configured server): counted as a failed
        // attempt, so the back-off goes on until the give-up asks the player.
        engine::Log::Error(std::string("GameNetMgr: cannot reconnect: ") + e.what());
        // After a first failure this calls Reconnect again at once; the next throw finds the count
        // above zero and goes through the timer, so the two do not recurse without end.
        OnReconnect();
    }
}

void GameNetMgr::OpenGiveUpWindow() {
    // A running clock is left alone; otherwise each retry, at most 2 s apart, would push the 7 s
    // limit further away.
    if (mGiveUpTimer.Active()) return;
    ChrysanthemumMediator::Show(engine::Tr(RECONNECT_FAILED_TEXT), engine::Tr(RECONNECTING_TEXT), 0, GIVE_UP_SECONDS);
    TimerCountHelper::In(this, _sModelName, GIVE_UP_SECONDS, [this] { GiveUp(); }, &mGiveUpTimer);
}

void GameNetMgr::GiveUp() {
    // The busy indicator says it itself when it is on screen.
    if (!VelmarFacade::Ins().HasMediator(ChrysanthemumMediator::NAME)) TipsMediator::Show(engine::Tr(RECONNECT_FAILED_TEXT));
    ++_nReConnectCount;
    if (_nReConnectCount < GIVE_UPS_BEFORE_ASKING) return;
    // Cancels the waiting retry and zeroes both counters, so nothing reconnects behind the
    // question and a yes begins a fresh run.
    Disconnect();
    TipsPanelMediator::Show(
        engine::Tr(ASK_AGAIN_TEXT),
        [] {
            // Looks the manager up when the player answers instead of capturing this, since the
            // panel may still be open after the manager is gone.
            if (GameNetMgr* net = GameNetMgr::Ins()) net->Reconnect();
        },
        [] {
            if (engine::Engine* engine = engine::Engine::Current()) engine->Quit();
        });
}

void GameNetMgr::OnReconnect() {
    // The old value decides: the first failure retries at once, the second waits 0.3 s, the third
    // 0.6 s.
    const int failures = _nFailCount++;
    if (failures == 0) {
        Reconnect();
        return;
    }
    // Filed under _sModelName, the tag by which Disconnect and OnConnectedSuccess cancel it.
    TimerCountHelper::In(this, _sModelName, ReconnectDelay(failures), [this] { Reconnect(); });
}

void GameNetMgr::Disconnect() {
    mHeartbeatMgr->StopHeartbeat();
    _nReConnectCount = 0;
    _nFailCount = 0;
    TimerCountHelper::Cancel(_sModelName);
    // Clearing the marks makes the next Reconnect start at the first gateway of the list.
    for (VoGateWayItem& gate : AppBaseDataVO::Ins().VoGateLists) gate.IsUse = false;
    NetMgrBehaviour::Disconnect();
}

void GameNetMgr::Notify(const std::string& name) {
    VelmarFacade::Ins().SendNotification(name, Body::ValueFactory(Vudura::Object(EnvContext::LOGIN)));
}

// The gateway marks are kept here, so after a later drop OnReconnect moves on to the next gateway
// instead of the one just lost.
void GameNetMgr::OnConnectedSuccess() {
    mHeartbeatMgr->StartHearbeat();
    _nReConnectCount = 0;
    _nFailCount = 0;
    TimerCountHelper::Cancel(_sModelName);
    VelmarFacade::Ins().SendNotification(ChrysanthemumMediator::CHRYSANHIDEMSG,
                                         Body::ValueFactory(Vudura::Object(engine::Tr(RECONNECTING_TEXT))));
    Notify("LOGIN_CONNECTED_SUCCESS");
    engine::Log::Info("连接服务器成功!");
}

void GameNetMgr::OnConnectedFailed() {
    // Stopped before the retry is arranged, here and in the two handlers below: a heartbeat still
    // running could reach its own limit and call Disconnect, which would reset the back-off.
    mHeartbeatMgr->StopHeartbeat();
    Notify("LOGIN_CONNECTED_FAILED");
    engine::Log::Warning("连接服务器失败!");
    OnReconnect();
}

void GameNetMgr::OnConnectedTimeout() {
    mHeartbeatMgr->StopHeartbeat();
    Notify("LOGIN_CONNECTED_TIMEOUT");
    engine::Log::Warning("连接服务器超时!");
    OnReconnect();
}

void GameNetMgr::OnDisconnected() {
    mHeartbeatMgr->StopHeartbeat();
    Notify("LOGIN_DISCONNECTED");
    engine::Log::Warning("OnDisconnected!");
    OnReconnect();
}

void GameNetMgr::OnException(const std::string& tag, const std::string& error) {
    // Runs on a worker thread: the log is the one thing it may touch.
    engine::Log::Warning("LOGIN:" + tag + ":" + error);
}

}  // namespace Vudura
