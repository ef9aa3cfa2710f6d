/*
 * Forwards message calls to the LocalMsgMgr it owns and ties that queue to the component's life
 * cycle. Awake publishes the component, Update drains the queue, and OnDestroy withdraws the
 * pointer before it clears handlers and messages.
 */
#include "framework/messaging/LocalMsgMgrBehaviour.h"

#include <utility>

namespace Vudura {

std::atomic<LocalMsgMgrBehaviour*> LocalMsgMgrBehaviour::s_ins{nullptr};

LocalMsgMgrBehaviour::~LocalMsgMgrBehaviour() { Release(); }

void LocalMsgMgrBehaviour::Awake() { s_ins.store(this, std::memory_order_release); }

void LocalMsgMgrBehaviour::Update() { mLocalMsgMgr.OnUpdate(); }

void LocalMsgMgrBehaviour::OnDestroy() {
    Release();
    mLocalMsgMgr.ClearLocalMsg();
}

void LocalMsgMgrBehaviour::Release() {
    LocalMsgMgrBehaviour* self = this;
    // On a mismatch the exchange overwrites its first argument, hence the local copy of this. The
    // destructor's Release, coming after the one in OnDestroy, then finds no match and changes
    // nothing.
    s_ins.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void LocalMsgMgrBehaviour::RegLocalMsgHandler(int key, LocalMsgHandler handler) {
    mLocalMsgMgr.RegLocalMsgHandler(key, std::move(handler));
}

void LocalMsgMgrBehaviour::UnregLocalMsgHandler(int key) { mLocalMsgMgr.UnregLocalMsgHandler(key); }

void LocalMsgMgrBehaviour::UnregLocalMsgHandler(int key, const LocalMsgHandler& handler) {
    mLocalMsgMgr.UnregLocalMsgHandler(key, handler);
}

void LocalMsgMgrBehaviour::SendSyncLocalMsg(int key, const Vudura::Object& body) {
    mLocalMsgMgr.SendSyncLocalMsg(key, body);
}

void LocalMsgMgrBehaviour::SendAsynLocalMsg(int key, Vudura::Object body) {
    mLocalMsgMgr.SendAsynLocalMsg(key, std::move(body));
}

void LocalMsgMgrBehaviour::ClearLocalMsg() { mLocalMsgMgr.ClearLocalMsg(); }

}  // namespace Vudura
