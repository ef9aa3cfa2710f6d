#pragma once

#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "framework/messaging/HandlerFunc.h"
#include "framework/messaging/Object.h"

namespace Vudura {

using LocalMsgHandler = HandlerFunc<void(int key, const Object& body)>;

// Integer-keyed messages, delivered either at once or on the main thread during the next
// frame's OnUpdate. Worker threads (the network client) may call SendAsynLocalMsg; everything
// else is for the main thread only.
//
// Keys <= 0 and null handlers are ignored. A key's list keeps duplicates (each copy runs) and
// the key stays known when its last handler is removed. A delivery calls the handlers the key
// had when it started, in order, even if one of them registers or removes handlers of that key.
class LocalMsgMgr {
public:
    struct Msg {
        int Key = 0;
        Object Body;
    };

    void RegLocalMsgHandler(int key, LocalMsgHandler handler);
    // Forgets the key and all its handlers.
    void UnregLocalMsgHandler(int key);
    // Removes the first copy of handler from the key's list.
    void UnregLocalMsgHandler(int key, const LocalMsgHandler& handler);

    void SendSyncLocalMsg(int key, const Object& body = {});
    void SendAsynLocalMsg(int key, Object body = {});

    // Forgets every key and handler and drops every queued message.
    void ClearLocalMsg();

    // Delivers every queued message, oldest first, including those queued while draining. A
    // handler's exception leaves the messages behind it queued for the next call and reaches
    // the caller.
    void OnUpdate();

    bool HasKey(int key) const;
    std::size_t QueuedCount() const;

private:
    void Deliver(int key, const Object& body);
    bool TakeOldest(Msg& out);

    std::unordered_map<int, std::vector<LocalMsgHandler>> mLocalMsgHandlers;
    std::deque<Msg> mAsynMsgQueue;
    mutable std::mutex mQueueLock;
};

}  // namespace Vudura
