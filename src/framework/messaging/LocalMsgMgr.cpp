/*
 * Routes integer-keyed messages to handler lists, either at once or through a queue that OnUpdate
 * drains. Both routes end in Deliver, which looks the key up at delivery time, so a queued message
 * reaches the handlers registered when it is drained, not those present when it was sent.
 * mQueueLock covers the queue alone; the handler map has no lock.
 */
#include "framework/messaging/LocalMsgMgr.h"

#include <algorithm>
#include <utility>

namespace Vudura {

void LocalMsgMgr::RegLocalMsgHandler(int key, LocalMsgHandler handler) {
    if (key <= 0 || !handler) return;
    mLocalMsgHandlers[key].push_back(std::move(handler));
}

void LocalMsgMgr::UnregLocalMsgHandler(int key) {
    if (key <= 0) return;
    mLocalMsgHandlers.erase(key);
}

void LocalMsgMgr::UnregLocalMsgHandler(int key, const LocalMsgHandler& handler) {
    if (key <= 0 || !handler) return;
    auto it = mLocalMsgHandlers.find(key);
    if (it == mLocalMsgHandlers.end()) return;
    auto& handlers = it->second;
    auto found = std::find(handlers.begin(), handlers.end(), handler);
    if (found != handlers.end()) handlers.erase(found);
}

void LocalMsgMgr::SendSyncLocalMsg(int key, const Object& body) { Deliver(key, body); }

void LocalMsgMgr::SendAsynLocalMsg(int key, Object body) {
    std::lock_guard<std::mutex> lock(mQueueLock);
    mAsynMsgQueue.push_back(Msg{key, std::move(body)});
}

void LocalMsgMgr::ClearLocalMsg() {
    mLocalMsgHandlers.clear();
    std::lock_guard<std::mutex> lock(mQueueLock);
    mAsynMsgQueue.clear();
}

void LocalMsgMgr::OnUpdate() {
    Msg msg;
    while (TakeOldest(msg)) Deliver(msg.Key, msg.Body);
}

bool LocalMsgMgr::HasKey(int key) const { return mLocalMsgHandlers.count(key) != 0; }

std::size_t LocalMsgMgr::QueuedCount() const {
    std::lock_guard<std::mutex> lock(mQueueLock);
    return mAsynMsgQueue.size();
}

// Holds the lock only while one message is moved out, so handlers run unlocked and may queue more
// messages without deadlocking on the non-recursive mutex.
bool LocalMsgMgr::TakeOldest(Msg& out) {
    std::lock_guard<std::mutex> lock(mQueueLock);
    if (mAsynMsgQueue.empty()) return false;
    out = std::move(mAsynMsgQueue.front());
    mAsynMsgQueue.pop_front();
    return true;
}

void LocalMsgMgr::Deliver(int key, const Object& body) {
    // Uses find rather than operator[], so a message for an unknown key does not make HasKey
    // report it.
    auto it = mLocalMsgHandlers.find(key);
    if (it == mLocalMsgHandlers.end()) return;
    // A copy: a handler that unregisters handlers of this key (or the key itself) would
    // otherwise pull the list out from under this loop.
    const std::vector<LocalMsgHandler> handlers = it->second;
    for (const LocalMsgHandler& handler : handlers) handler(key, body);
}

}  // namespace Vudura
