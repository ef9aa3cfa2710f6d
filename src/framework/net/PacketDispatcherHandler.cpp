/*
 * Carries packets from the receiving thread to the handlers on the main thread. Add appends to
 * mPackets under the lock; Dispatcher moves these into mBackPackets and works through them without
 * holding it. What the time budget leaves over stays in mBackPackets and goes first on the next
 * call.
 */
#include "framework/net/PacketDispatcherHandler.h"

#include <chrono>

#include "engine/core/Log.h"
#include "framework/messaging/LocalMsgIdConstants.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/net/NetMsgMgr.h"
#include "framework/net/NetTrace.h"
#include "framework/net/PacketLog.h"

namespace Vudura {
namespace {

constexpr auto DISPATCH_BUDGET = std::chrono::milliseconds(6);

}  // namespace

void PacketDispatcherHandler::Add(Packet packet) {
    std::lock_guard<std::mutex> lock(mLock);
    mPackets.push_back(std::move(packet));
}

void PacketDispatcherHandler::Add(std::vector<Packet> packets) {
    std::lock_guard<std::mutex> lock(mLock);
    for (Packet& packet : packets) mPackets.push_back(std::move(packet));
}

void PacketDispatcherHandler::ClearAllPacket() {
    std::lock_guard<std::mutex> lock(mLock);
    mPackets.clear();
    mBackPackets.clear();
    mBackCount.store(0);
}

std::size_t PacketDispatcherHandler::Pending() const {
    std::lock_guard<std::mutex> lock(mLock);
    // Adds the leftovers through the atomic count, because mBackPackets itself belongs to the main
    // thread.
    return mPackets.size() + mBackCount.load();
}

void PacketDispatcherHandler::Dispatcher() {
    {
        std::lock_guard<std::mutex> lock(mLock);
        // With leftovers present, the new packets go behind them, which keeps arrival order;
        // otherwise a swap avoids moving each one.
        if (mBackPackets.empty()) mBackPackets.swap(mPackets);
        else
            for (Packet& packet : mPackets) mBackPackets.push_back(std::move(packet));
        mPackets.clear();
        mBackCount.store(mBackPackets.size());
    }
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t handled = 0; !mBackPackets.empty(); ++handled) {
        // A flood is spread over frames: past the budget the rest waits for the next frame.
        if (handled % 64 == 63 && std::chrono::steady_clock::now() - start > DISPATCH_BUDGET) break;
        // Taken off the queue before its handlers run, so a packet whose handler throws is not
        // tried again.
        const Packet packet = std::move(mBackPackets.front());
        mBackPackets.pop_front();
        mBackCount.store(mBackPackets.size());
        ++mDispatched;
        // Packets with a zero in either command number, such as the (0, 0) heartbeat reply, are
        // not traced.
        if (NetTrace::Enabled() && packet.nCmdMain != 0 && packet.nCmdSub != 0)
            NetTrace::Write("收到消息  -> [主命令=" + std::to_string(packet.nCmdMain) + "]  [子命令 = " +
                            std::to_string(packet.nCmdSub) + "] 内容 : " + PacketLog::MessageJson(packet.Msg));
        if (!mMsgMgr) continue;
        try {
            mMsgMgr->DispatcherMsgHandler(packet.nCmdMain, packet.nCmdSub, packet.Msg, packet.Now);
        } catch (const std::exception& e) {
            if (LocalMsgMgrBehaviour* local = LocalMsgMgrBehaviour::Ins())
                local->SendAsynLocalMsg(LocalMsgIdConstants::SHOW_MSG_VIEW, Vudura::Object(std::string("出现异常:") + e.what()));
            engine::Log::Error("解析协议出错主命令:" + std::to_string(packet.nCmdMain) + "子命令:" + std::to_string(packet.nCmdSub));
            engine::Log::Error(std::string("PacketDispatcherHandler:") + e.what());
        }
    }
}

}  // namespace Vudura
