/*
 * Runs a TcpConnection against a LinkServer whose mode chooses how it answers, and checks what
 * reaches the handlers. Outgoing packets pass through the codec. Answers come back through it to
 * the parser and the dispatcher, and end in the faces and heartbeats lists. Connecting does not
 * finish within the call, so the tests poll for a result or for a fixed time. The connection state
 * is read through a static function, so the fixture works with one connection at a time.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/messaging/Singleton.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/INetHandler.h"
#include "framework/net/NetMsgMgr.h"
#include "framework/net/PacketDispatcherHandler.h"
#include "framework/net/PacketHandler.h"
#include "framework/net/PacketParseHandler.h"
#include "framework/net/TcpConnection.h"
#include "net/proto/express.pb.h"
#include "support/LinkServer.h"
#include "support/LockedLogCapture.h"

namespace {

using namespace Vudura;
// The codec below is built with the server's own key, so the two ends cannot come to differ.
constexpr const char* KEY = testsupport::LinkServer::KEY;
using testsupport::LinkServer;

// Counts the connection's callbacks, so a test can wait for one and also see that it came once.
struct RecordingHandler : INetHandler {
    int success = 0, failed = 0, timeout = 0, disconnected = 0;
    // Atomic, so it may be raised from another thread. The plain counters have no such protection
    // and rely on being changed by the thread that polls.
    std::atomic<int> exceptions{0};
    float connectTimeout = 5;
    void OnConnectedSuccess() override { ++success; }
    void OnConnectedUpdate() override {}
    void OnConnectedTimeout() override { ++timeout; }
    void OnConnectedFailed() override { ++failed; }
    void OnDisconnected() override { ++disconnected; }
    void OnException(const std::string&, const std::string&) override { ++exceptions; }
    float GetConnectingTimeout() override { return connectTimeout; }
};

// The stack a network manager builds, over a real socket.
class LinkTest : public ::testing::Test {
protected:
    // Preferences move into memory and the singletons are reset before anything is registered, so
    // no state carries over from an earlier test.
    void SetUp() override {
        engine::PlayerPrefs::UseInMemory();
        SingletonRegistry::ResetAllForTesting();
        // The pair 103, 2000 is registered twice: here to say which record the bytes become, and
        // below to say who receives it. Both must name the same pair.
        parser.RegMsgTypeHandler<Platform::Express::FaceReturn>(103, 2000);
        msgs.RegNetMsgHandler(0, 0, NetMsgHandler(this, "beat", [this](const Object& msg, std::int64_t) {
                                  heartbeats.push_back(msg.As<std::int64_t>());
                              }));
        msgs.RegNetMsgHandler(103, 2000, NetMsgHandler(this, "face", [this](const Object& msg, std::int64_t) {
                                  // The cast is unchecked. It relies on the parser having been
                                  // told above to build a FaceReturn for this pair.
                                  faces.push_back(static_cast<const Platform::Express::FaceReturn&>(*msg.As<NetMessage>()).nfaceid());
                              }));
        connection = std::make_unique<TcpConnection>(NetType::Login);
        connection->SetNetHandler(&handler);
        connection->SetPacketHandler(&codec);
        connection->SetPacketDispatcherHandler(&dispatcher);
    }
    void TearDown() override {
        // Ends the link while the lists still exist. faces and heartbeats are declared after
        // connection and so would be destroyed before it, although the handlers write to them.
        connection.reset();
        SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::Close();
    }

    // Begins the attempt and returns; success, failure or timeout is seen later by polling.
    void Start(int port) {
        AppBaseDataVO::Ins().LoginIp = "127.0.0.1";
        AppBaseDataVO::Ins().LoginPort = port;
        connection->Connect("127.0.0.1", port);
    }
    // Polls as the frame loop would until `done` or the wall-clock deadline.
    bool PollUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // Each pass reports 16 ms but sleeps 5 ms, so time summed from these steps runs ahead
            // of the wall clock that limits the loop.
            connection->OnUpdate(0.016f);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Also the normal end of a fixed wait: several tests pass a condition that stays false, to
        // give unwanted events time to show up.
        return false;
    }
    // Builds a request under 103, 1000; the answer comes back under 103, 2000. The id is what the
    // tests find again in faces.
    static Packet Face(int id) {
        auto face = std::make_shared<Platform::Express::FaceReq>();
        face->set_nplayerid(7);
        face->set_nfaceid(id);
        return Packet(0, 1, 7, 103, 1000, Object(NetMessage(face)), 0);
    }

    // The dispatcher and the codec hold pointers to msgs and parser, so those are declared first
    // and destroyed later.
    PacketParseHandler parser;
    NetMsgMgr msgs;
    PacketDispatcherHandler dispatcher{&msgs};
    PacketHandler codec{&parser, KEY};
    RecordingHandler handler;
    std::unique_ptr<TcpConnection> connection;
    std::vector<std::int64_t> heartbeats;
    std::vector<int> faces;
};

TEST_F(LinkTest, HeartbeatAndEchoRoundTripAndOnlyTheNewestQueuedPacketSurvivesConnecting) {
    LinkServer server("normal");
    ASSERT_GT(server.Port(), 0);
    // Nothing is connected yet, so these three wait in the queue, where a newer packet replaces an
    // older one.
    connection->SendPacket(Face(1));
    connection->SendPacket(Face(2));
    connection->SendPacket(Face(3));
    Start(server.Port());
    ASSERT_TRUE(PollUntil([&] { return handler.success == 1; }));
    connection->SendPacket(Packet(0, 0, 0, 0, 0, Object(), 0));
    ASSERT_TRUE(PollUntil([&] { return !heartbeats.empty() && !faces.empty(); }));
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    // The heartbeat's body is compared as milliseconds since the epoch, with a minute's tolerance.
    EXPECT_NEAR(static_cast<double>(heartbeats[0]), static_cast<double>(now), 60000.0);
    // Keeps polling after the first echo, so an answer to packet 1 or 2 would still arrive and
    // break the exact comparison.
    PollUntil([] { return false; }, 0.3);
    EXPECT_EQ(faces, std::vector<int>{3});
    EXPECT_EQ(TcpConnection::GetNetState(), NetState::Connected);
}

TEST_F(LinkTest, TwoFramesInOneWriteAndFramesSplitAcrossWritesAllArrive) {
    for (const char* mode : {"two", "split", "slow"}) {
        faces.clear();
        LinkServer server(mode);
        connection->Disconnect();
        Start(server.Port());
        ASSERT_TRUE(PollUntil([&] { return TcpConnection::GetNetState() == NetState::Connected; })) << mode;
        connection->SendPacket(Face(5));
        connection->SendPacket(Face(6));
        // In mode "two" each request brings two answers, so two requests give four faces; the
        // other modes give one each.
        const std::size_t expected = std::string(mode) == "two" ? 4 : 2;
        ASSERT_TRUE(PollUntil([&] { return faces.size() == expected; })) << mode;
        EXPECT_EQ(faces[0], 5) << mode;
        EXPECT_EQ(faces.back(), 6) << mode;
    }
}

TEST_F(LinkTest, UnsoundFrameLengthsCloseTheLinkWithALogLine) {
    for (const char* mode : {"len0", "len4", "len2g", "cutmid"}) {
        testsupport::LockedLogCapture log;
        LinkServer server(mode);
        // The counter runs on over the modes, so each pass compares with its own starting value.
        const int before = handler.disconnected;
        connection->Disconnect();
        Start(server.Port());
        ASSERT_TRUE(PollUntil([&] { return TcpConnection::GetNetState() == NetState::Connected; })) << mode;
        connection->SendPacket(Face(1));
        ASSERT_TRUE(PollUntil([&] { return handler.disconnected == before + 1; })) << mode;
        EXPECT_TRUE(faces.empty()) << mode;
        if (std::string(mode) != "cutmid") {
            EXPECT_TRUE(log.Contains("frame length")) << mode;
        }
    }
}

TEST_F(LinkTest, UndecodableFramesAreDroppedAndTheLinkStaysUp) {
    for (const char* mode : {"badpad", "badb64", "badproto", "silent"}) {
        LinkServer server(mode);
        connection->Disconnect();
        Start(server.Port());
        ASSERT_TRUE(PollUntil([&] { return TcpConnection::GetNetState() == NetState::Connected; })) << mode;
        connection->SendPacket(Face(1));
        connection->SendPacket(Packet(0, 0, 0, 0, 0, Object(), 0));
        // The expected result is that nothing arrives, which cannot be waited for, so the test
        // polls for a fixed time.
        PollUntil([] { return false; }, 0.6);
        EXPECT_TRUE(faces.empty()) << mode;
        EXPECT_EQ(TcpConnection::GetNetState(), NetState::Connected) << mode;
        // The bad echo is dropped; only the heartbeat of "badproto" is sound.
        EXPECT_EQ(heartbeats.size(), std::string(mode) == "badproto" ? 1u : 0u) << mode;
        // The expected counts are per mode: "silent" runs after "badproto" and must find the list
        // empty.
        heartbeats.clear();
    }
}

TEST_F(LinkTest, MissingHostFailsValidationAndAConnectionThatTakesTooLongTimesOutOnce) {
    // The inner catch checks the message and throws again, so the outer check still sees the
    // exception's type.
    EXPECT_THROW(
        {
            try {
                connection->Connect("", 6101);
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "mHost is empty!");
                throw;
            }
        },
        std::logic_error);
    EXPECT_EQ(TcpConnection::GetNetState(), NetState::None);
    LinkServer server("normal");
    handler.connectTimeout = 0.2f;  // shorter than the connector's first pause
    Start(server.Port());
    ASSERT_TRUE(PollUntil([&] { return handler.timeout > 0; }));
    // Polling on past the timeout would reveal a second timeout or a connection that succeeds
    // late.
    PollUntil([] { return false; }, 1.5);
    EXPECT_EQ(handler.timeout, 1);
    EXPECT_EQ(handler.success, 0);
    EXPECT_EQ(TcpConnection::GetNetState(), NetState::None);
}

TEST_F(LinkTest, NobodyListeningIsAFailedConnection) {
    int fd = -1;
    // Listening for a moment yields a port number that was free on this machine.
    const int port = engine::TcpSocket::ListenLoopback(fd);
    ::close(fd);  // the port is now free and refuses
    Start(port);
    ASSERT_TRUE(PollUntil([&] { return handler.failed == 1; }));
    EXPECT_EQ(TcpConnection::GetNetState(), NetState::None);
}

}  // namespace
