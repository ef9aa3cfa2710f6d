/*
 * Runs one game-server link with short-lived worker threads and a state machine that OnUpdate
 * advances on the main thread. An attempt starts a connector; once OnUpdate sees the socket
 * connected, it starts a receiver and a sender for that same socket. Outgoing packets pass through
 * a locked queue to the sender, while received bytes are cut into frames, parsed and left with the
 * dispatcher for the next OnUpdate. Each attempt has a generation number, so a worker left over
 * from an earlier socket cannot change the state of a newer one. The handlers must be set before
 * connecting.
 */
#include "framework/net/TcpConnection.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "framework/messaging/LocalMsgIdConstants.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/FrameDecoder.h"
#include "framework/net/INetHandler.h"
#include "framework/net/NetTrace.h"
#include "framework/net/PacketDispatcherHandler.h"
#include "framework/net/PacketHandler.h"
#include "framework/net/PacketLog.h"
#include "framework/net/SvrType.h"

namespace Vudura {
namespace {

constexpr auto CONNECT_DELAY = std::chrono::milliseconds(1000);
// The receiver stops reading while this many packets wait for the main thread, so a server
// that floods faster than frames are drawn is held back by TCP instead of filling memory.
constexpr std::size_t MAX_PENDING_PACKETS = 20000;

}  // namespace

// The state is shared by the whole process, so building a connection resets it to None for every
// TcpConnection.
TcpConnection::TcpConnection(NetType netType)
    : _mHost(AppBaseDataVO::Ins().LoginIp),
      _mPort(AppBaseDataVO::Ins().LoginPort),
      mNetType(netType),
      mMaxFrameBytes(FrameDecoder::DEFAULT_MAX_FRAME) {
    s_state.store(NetState::None);
}

TcpConnection::~TcpConnection() {
    Disconnect();
    // Every worker ends once its socket is closed; wait for them so none outlives us.
    mWorkers.clear();
}

// The answer is the login address held in AppBaseDataVO at this moment, so it can differ from the
// address a running link was made to.
std::string TcpConnection::GetHost() const { return AppBaseDataVO::Ins().LoginIp; }
int TcpConnection::GetPort() const { return AppBaseDataVO::Ins().LoginPort; }

// Throws before the socket or the state is touched. The workers rely on this check: they use
// mPacketHandler without testing it for null.
void TcpConnection::Validate() const {
    if (_mHost.empty()) throw std::logic_error("mHost is empty!");
    if (_mPort <= 0) throw std::logic_error("mPort <= 0!");
    if (!mNetHandler) throw std::logic_error("mNetHandler is null!");
    if (!mPacketHandler) throw std::logic_error("mPacketHandler is null!");
    if (!mPacketDispatcherHandler) throw std::logic_error("mPacketDispatcherHandler is null!");
}

void TcpConnection::Connect(const std::string& host, int port) {
    _mHost = host;
    _mPort = port;
    Validate();
    StartConnectingThread();
}

void TcpConnection::ConnectServer() {
    Validate();
    StartConnectingThread();
}

// Packets received but not yet dispatched are dropped first, so none from the old link reaches the
// game after the new one starts. A link that is connecting or connected is left running, so a
// caller that wants to move to another address must call Disconnect() first.
void TcpConnection::Reconnect() {
    if (mPacketDispatcherHandler) mPacketDispatcherHandler->ClearAllPacket();
    // The address to reach is the application data's now (a gateway may have just been chosen).
    _mHost = GetHost().empty() ? _mHost : GetHost();
    _mPort = GetPort() > 0 ? GetPort() : _mPort;
    Validate();
    StartConnectingThread();
}

// Only workers that report Done are removed, so a new attempt does not have to wait for one that
// is still winding down.
void TcpConnection::ReapWorkers() {
    std::erase_if(mWorkers, [](const std::unique_ptr<engine::WorkerThread>& w) { return w->Done(); });
}

void TcpConnection::StartConnectingThread() {
    const NetState state = s_state.load();
    if (state == NetState::Connecting || state == NetState::Connected) return;
    // Ends what remains of a failed or lost link: the old socket is closed, the connecting time
    // goes back to zero and the old workers' generation becomes stale.
    Disconnect();
    ReapWorkers();
    mSocket = engine::TcpSocket::Create();
    if (!mSocket) {
        engine::Log::Error("TcpConnection: no socket could be made");
        s_state.store(NetState::ConnectedFailed);
        return;
    }
    // The number moves twice per attempt. From 0, the Disconnect() above makes it 1 and this line
    // makes it 2; a later Disconnect() makes it 3, and a failure reported with 2 is then ignored.
    const std::uint64_t generation = ++mGeneration;
    // Stored before the worker starts, because FailFrom() acts only on Connecting or Connected and
    // would ignore a failure that came earlier.
    s_state.store(NetState::Connecting);
    // The worker holds its own shared_ptr to the socket, so the socket outlives the reset of
    // mSocket in Disconnect().
    mWorkers.push_back(std::make_unique<engine::WorkerThread>(
        [this, socket = mSocket, generation, host = GetHost(), port = GetPort()] {
            RunConnector(socket, generation, host, port);
        }));
}

// Called from workers. The compare-exchange writes the failure only if the state is still the one
// just read, so a change made by the main thread in between is not overwritten. A state of
// ConnectedTimeout is also left as it is.
void TcpConnection::FailFrom(std::uint64_t generation, NetState state) {
    if (mGeneration.load() != generation) return;
    NetState expected = s_state.load();
    // Only a live attempt or link may fail; a Disconnect() in between has the last word.
    if (expected == NetState::Connecting || expected == NetState::Connected) s_state.compare_exchange_strong(expected, state);
}

void TcpConnection::RunConnector(std::shared_ptr<engine::TcpSocket> socket, std::uint64_t generation, std::string host,
                                 int port) {
    // The pause lets a Disconnect() that follows at once cancel the attempt before it starts.
    const auto until = std::chrono::steady_clock::now() + CONNECT_DELAY;
    // Sleeping in 20 ms steps, about 50 over the whole second, lets the worker notice a closed
    // socket quickly. OnUpdate is already adding up the connecting time, so this pause counts
    // toward the timeout.
    while (std::chrono::steady_clock::now() < until) {
        if (socket->IsClosed()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string error;
    if (!socket->Connect(host, port, error)) {
        // A socket closed on our side makes Connect fail too, and that is no news for the log.
        if (!socket->IsClosed()) engine::Log::Warning("TcpConnection: " + error);
        FailFrom(generation, NetState::ConnectedFailed);
        return;
    }
    // Success is not written to the state here; OnUpdate finds it by asking the socket.
    socket->Tune(SOCKET_BUFFER_BYTES);
}

// The state and generation change before the socket closes, so a receiver woken by the close finds
// itself out of date and ends without reporting an error. Calling this with no socket is harmless.
void TcpConnection::Disconnect() {
    mTimeConnecting = 0;
    s_state.store(NetState::None);
    ++mGeneration;
    if (mSocket) {
        mSocket->Close();
        mSocket.reset();
    }
    // Wakes a waiting sender so it sees the closed socket at once instead of at the end of its
    // wait.
    mSendPacketEvent.Set();
    ClearSendPacket();
}

void TcpConnection::ClearSendPacket() {
    std::lock_guard<std::mutex> lock(mSendPacketLock);
    while (mSendPacketQueue.size() > 1) mSendPacketQueue.pop_front();
}

// Asks the socket, not the state, so it can be true while the state is still Connecting, until the
// next OnUpdate.
bool TcpConnection::IsConnected() const { return mSocket && mSocket->IsConnected(); }

std::size_t TcpConnection::QueuedPackets() const {
    std::lock_guard<std::mutex> lock(mSendPacketLock);
    return mSendPacketQueue.size();
}

// Only queues the packet. A send that fails later is reported through the handler's OnException,
// not to the caller.
void TcpConnection::SendPacket(Packet packet) {
    {
        std::lock_guard<std::mutex> lock(mSendPacketLock);
        mSendPacketQueue.push_back(std::move(packet));
    }
    mSendPacketEvent.Set();
}

// Called from the worker threads, so the text goes out as an asynchronous local message; with no
// message manager it is dropped.
void TcpConnection::Post(std::string text) const {
    if (LocalMsgMgrBehaviour* local = LocalMsgMgrBehaviour::Ins())
        local->SendAsynLocalMsg(LocalMsgIdConstants::SHOW_MSG_VIEW, Vudura::Object(std::move(text)));
}

bool TcpConnection::OnUpdate(float delta) {
    // Runs before the socket check, so packets that arrived before a link ended are still
    // delivered.
    if (mPacketDispatcherHandler) mPacketDispatcherHandler->Dispatcher();
    if (!mSocket) return false;
    switch (s_state.load()) {
        case NetState::None:
            return false;
        case NetState::Connecting:
            if (mSocket->IsConnected()) {
                ClearSendPacket();
                // Must come before the receiver starts. A receiver that failed at once would set
                // Disconneted, and a later store here would hide that.
                s_state.store(NetState::Connected);
                const std::uint64_t generation = mGeneration.load();
                mWorkers.push_back(std::make_unique<engine::WorkerThread>(
                    [this, socket = mSocket, generation] { RunReceiver(socket, generation); }));
                mWorkers.push_back(
                    std::make_unique<engine::WorkerThread>([this, socket = mSocket] { RunSender(socket); }));
                if (mNetHandler) mNetHandler->OnConnectedSuccess();
            } else {
                // Without a net handler there is no time limit, and the attempt lasts until the
                // connector succeeds or fails.
                mTimeConnecting += delta;
                if (mNetHandler && mTimeConnecting >= mNetHandler->GetConnectingTimeout())
                    s_state.store(NetState::ConnectedTimeout);
            }
            break;
        case NetState::ConnectedFailed:
            // Cleaning up before the callback lets the handler start a new attempt from inside it;
            // in the other order this call would cancel that attempt.
            Disconnect();
            if (mNetHandler) mNetHandler->OnConnectedFailed();
            break;
        case NetState::ConnectedTimeout:
            Disconnect();
            if (mNetHandler) mNetHandler->OnConnectedTimeout();
            break;
        case NetState::Connected:
            if (mSocket->IsConnected()) {
                if (mNetHandler) mNetHandler->OnConnectedUpdate();
            } else {
                // The handler hears of the loss on the next OnUpdate, which finds this state,
                // cleans up and calls OnDisconnected.
                s_state.store(NetState::Disconneted);
            }
            break;
        case NetState::Disconneted:
            Disconnect();
            if (mNetHandler) mNetHandler->OnDisconnected();
            break;
    }
    return s_state.load() == NetState::Connected;
}

void TcpConnection::RunSender(std::shared_ptr<engine::TcpSocket> socket) {
    std::vector<std::uint8_t> frame;
    try {
        while (socket->IsConnected()) {
            std::optional<Packet> packet;
            {
                // The lock covers only taking the packet, so encoding and a slow send do not hold
                // up SendPacket().
                std::lock_guard<std::mutex> lock(mSendPacketLock);
                if (!mSendPacketQueue.empty()) {
                    packet = std::move(mSendPacketQueue.front());
                    mSendPacketQueue.pop_front();
                }
            }
            if (!packet) {
                // A bounded wait: an old sender may swallow a wake-up meant for a new one.
                mSendPacketEvent.WaitFor(std::chrono::milliseconds(100));
                continue;
            }
            const int length = mPacketHandler->HandlerSend(*packet, frame);
            std::string error;
            if (!socket->SendAll(std::span(frame.data(), static_cast<std::size_t>(length)), error))
                throw std::runtime_error(error);
            if (NetTrace::Enabled() && packet->nCmdMain != 0 && packet->nCmdSub != 0)
                NetTrace::Write("发送消息  -> [SvrId=" + std::to_string(packet->nSvrId) + "]  [SvrType=" +
                                SvrTypeName(packet->SvrType) + "]  [主命令=" + std::to_string(packet->nCmdMain) +
                                "]  [子命令 = " + std::to_string(packet->nCmdSub) +
                                "]  , 内容 = " + PacketLog::MessageJson(packet->Msg));
            if (NetTrace::Enabled())
                Post("Send->[nCmdMain=" + std::to_string(packet->nCmdMain) + ",Length=" + std::to_string(length) +
                     "][nCmdSub = " + std::to_string(packet->nCmdSub) + ", Length = " + std::to_string(length) + "]");
        }
    } catch (const std::exception& e) {
        // Runs on the sender's thread, not the main thread, so the handler must allow for that.
        if (mNetHandler) mNetHandler->OnException("Sender", e.what());
    }
    // The sender does not touch the state. Closing the socket ends the receiver, and that reports
    // the lost link.
    socket->Close();
}

void TcpConnection::RunReceiver(std::shared_ptr<engine::TcpSocket> socket, std::uint64_t generation) {
    std::vector<std::uint8_t> buffer(BUFFER_SIZE);
    // The decoder belongs to this connection alone, so half a frame from an old link cannot mix
    // with new data.
    FrameDecoder frames(mMaxFrameBytes);
    std::vector<std::uint8_t> frame;
    try {
        while (socket->IsConnected()) {
            // Checked once per read, so the frames of one read may carry the count past the limit.
            while (mPacketDispatcherHandler && mPacketDispatcherHandler->Pending() > MAX_PENDING_PACKETS &&
                   socket->IsConnected())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::string error;
            const long n = socket->Receive(buffer, error);
            if (n < 0) throw std::runtime_error(error);
            // Zero bytes means the stream has ended; it is logged only if our side did not close
            // the socket.
            if (n == 0) {
                if (!socket->IsClosed()) engine::Log::Error("网络错误1");
                throw std::runtime_error("Receive count = 0");
            }
            if (NetTrace::Enabled()) Post("Recv->[Count=" + std::to_string(n) + "]");
            frames.Append(std::span(buffer.data(), static_cast<std::size_t>(n)));
            // One read may hold several frames or only part of one, so frames are taken until the
            // decoder needs more bytes.
            for (;;) {
                const FrameDecoder::Result result = frames.Next(frame, error);
                if (result == FrameDecoder::Result::NeedMore) break;
                if (result == FrameDecoder::Result::Bad) {
                    engine::Log::Error("TcpConnection: " + error + "; the link is closed");
                    throw std::runtime_error(error);
                }
                std::optional<Packet> packet = mPacketHandler->HandlerRecv(frame);
                if (!packet) {
                    if (NetTrace::Enabled()) Post("Recv->Parse->[Failed]");
                    // A frame that gives no packet is skipped and the link stays up, unlike a Bad
                    // result, which ends it.
                    continue;
                }
                if (NetTrace::Enabled()) Post("Recv->Parse->[Success:nCmdSub=" + std::to_string(packet->nCmdSub) + "]");
                if (mPacketDispatcherHandler)
                    mPacketDispatcherHandler->Add(std::move(*packet));
                else
                    engine::Log::Error("网络错误2");
            }
        }
    } catch (const std::exception& e) {
        // After a deliberate Disconnect() the state is None or the generation has moved on, so the
        // exception caused by our own close is not reported.
        if (s_state.load() != NetState::None && mGeneration.load() == generation) {
            engine::Log::Error("网络错误");
            if (mNetHandler) mNetHandler->OnException("Receiver", e.what());
        }
    }
    socket->Close();
    FailFrom(generation, NetState::Disconneted);
    mSendPacketEvent.Set();
}

}  // namespace Vudura
