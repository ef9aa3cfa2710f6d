#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/AutoResetEvent.h"
#include "engine/net/TcpSocket.h"
#include "engine/net/WorkerThread.h"
#include "framework/net/NetState.h"
#include "framework/net/NetType.h"
#include "framework/net/Packet.h"

namespace Vudura {

class INetHandler;
class PacketHandler;
class PacketDispatcherHandler;

// The client end of the game-server link: one TCP connection carried by three workers
// (connect, send, receive) and a state machine the main thread polls once per frame.
//
// The state is one process-wide atomic value: workers only ever write a failure into it, and
// only for the socket they were started with, so a late failure of an old socket cannot break
// the next connection. Received frames are cut by a FrameDecoder with a size limit; a broken
// stream (a length below the smallest frame, above the limit, or not whole cipher blocks)
// closes the link with a log line.
class TcpConnection {
public:
    static constexpr int BUFFER_SIZE = 1048576;
    static constexpr int SOCKET_BUFFER_BYTES = 2097152;
    // The frame loop hands a read's frames over in bursts of at most this many.
    static constexpr int MAX_FRAMES_PER_READ = 101;

    explicit TcpConnection(NetType netType);
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    void SetNetHandler(INetHandler* handler) { mNetHandler = handler; }
    void SetPacketHandler(PacketHandler* handler) { mPacketHandler = handler; }
    void SetPacketDispatcherHandler(PacketDispatcherHandler* handler) { mPacketDispatcherHandler = handler; }
    void SetMaxFrameBytes(std::size_t bytes) { mMaxFrameBytes = bytes; }

    // Throw std::logic_error ("mHost is empty!", ...) when something needed is missing.
    void Connect(const std::string& host, int port);
    void ConnectServer();
    void Reconnect();
    void Disconnect();
    bool IsConnected() const;
    void SendPacket(Packet packet);
    void ClearSendPacket();
    // The frame poll: dispatches received packets, then moves the state machine on.
    bool OnUpdate(float delta);

    std::string GetHost() const;
    int GetPort() const;
    static NetState GetNetState() { return s_state.load(); }
    static void SetCurrentState(NetState state) { s_state.store(state); }
    NetType GetNetType() const { return mNetType; }
    std::size_t QueuedPackets() const;

private:
    void Validate() const;
    void StartConnectingThread();
    void ReapWorkers();
    // Host and port are the application data's when the attempt starts (read on the main thread).
    void RunConnector(std::shared_ptr<engine::TcpSocket> socket, std::uint64_t generation, std::string host, int port);
    void RunSender(std::shared_ptr<engine::TcpSocket> socket);
    void RunReceiver(std::shared_ptr<engine::TcpSocket> socket, std::uint64_t generation);
    void FailFrom(std::uint64_t generation, NetState state);
    void Post(std::string text) const;

    static inline std::atomic<NetState> s_state{NetState::None};

    std::string _mHost;
    int _mPort = 0;
    INetHandler* mNetHandler = nullptr;
    PacketHandler* mPacketHandler = nullptr;
    PacketDispatcherHandler* mPacketDispatcherHandler = nullptr;
    std::deque<Packet> mSendPacketQueue;
    mutable std::mutex mSendPacketLock;
    engine::AutoResetEvent mSendPacketEvent;
    std::shared_ptr<engine::TcpSocket> mSocket;
    std::atomic<std::uint64_t> mGeneration{0};
    float mTimeConnecting = 0;
    NetType mNetType;
    std::size_t mMaxFrameBytes;
    std::vector<std::unique_ptr<engine::WorkerThread>> mWorkers;
};

}  // namespace Vudura
