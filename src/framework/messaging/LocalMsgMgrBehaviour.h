#pragma once

#include <atomic>

#include "engine/scene/Component.h"
#include "framework/messaging/LocalMsgMgr.h"

namespace Vudura {

// Hosts the local message queue on the persistent global object and drains it once a frame.
// Everyone reaches it through Ins(), which is set when the component wakes and cleared when it
// is destroyed. Ins() may be read from the network threads (they post asynchronous messages),
// so the pointer is atomic; the queue behind it has its own lock.
// (Inside a component, a bare Object names engine::Object, hence Vudura::Object below.)
class LocalMsgMgrBehaviour : public engine::Component {
public:
    LocalMsgMgrBehaviour() = default;
    ~LocalMsgMgrBehaviour() override;

    // The live component, or nullptr when there is none.
    static LocalMsgMgrBehaviour* Ins() { return s_ins.load(std::memory_order_acquire); }

    void RegLocalMsgHandler(int key, LocalMsgHandler handler);
    void UnregLocalMsgHandler(int key);
    void UnregLocalMsgHandler(int key, const LocalMsgHandler& handler);
    void SendSyncLocalMsg(int key, const Vudura::Object& body = {});
    // Safe from any thread.
    void SendAsynLocalMsg(int key, Vudura::Object body = {});
    void ClearLocalMsg();

    LocalMsgMgr& GetLocalMsgMgr() { return mLocalMsgMgr; }

protected:
    void Awake() override;
    // A handler's failure ends this frame's drain (the engine logs it); the messages behind it
    // are delivered next frame.
    void Update() override;
    void OnDestroy() override;

private:
    // Clears Ins only if it is this component, so a replacement that woke later stays reachable.
    void Release();

    static std::atomic<LocalMsgMgrBehaviour*> s_ins;
    LocalMsgMgr mLocalMsgMgr;
};

}  // namespace Vudura
