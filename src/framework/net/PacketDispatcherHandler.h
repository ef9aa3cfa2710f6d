#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "framework/net/Packet.h"

namespace Vudura {

class NetMsgMgr;

// The one crossing from the receive thread to the main thread: Add() queues under the lock,
// Dispatcher() (main thread, once per frame) takes the whole queue at once and hands each
// packet to its handlers outside the lock.
class PacketDispatcherHandler {
public:
    explicit PacketDispatcherHandler(NetMsgMgr* msgMgr) : mMsgMgr(msgMgr) {}

    void Add(Packet packet);
    void Add(std::vector<Packet> packets);
    void ClearAllPacket();
    // A handler's exception is logged and posted and the next packet goes on. At most a few
    // milliseconds' worth of packets per call; the rest keep their order for the next frame.
    void Dispatcher();

    // Packets handed to handlers so far (benchmarks, tests).
    std::size_t DispatchedCount() const { return mDispatched; }
    std::size_t Pending() const;

private:
    mutable std::mutex mLock;
    std::deque<Packet> mPackets;
    // Main thread only; its size is published for the receiver's back-pressure.
    std::deque<Packet> mBackPackets;
    std::atomic<std::size_t> mBackCount{0};
    NetMsgMgr* mMsgMgr;
    std::size_t mDispatched = 0;
};

}  // namespace Vudura
