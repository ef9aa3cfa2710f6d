/*
 * Drives a GameNetMgr component frame by frame against servers on the local machine and checks
 * connecting, the heartbeat, the growing waits between attempts, the turn of the gateways, giving
 * up and the frame limit. Game time moves in fixed steps through StepUntil, while the sockets need
 * real time, so waiting for a link also sleeps. Results come back in two ways: Listener records
 * notifications with their game time, and captured log lines show the attempts. Where to connect
 * is read from AppBaseDataVO, so a test fills that in before it calls Reconnect.
 */
#include "framework/net/GameNetMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/TcpSocket.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "framework/messaging/Singleton.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/mvc/VelmarMediator.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/HeartbeatMgr.h"
#include "framework/net/TcpConnection.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/overlays/OverlayParams.h"
#include "framework/timing/TimerCountHelper.h"
#include "net/proto/express.pb.h"
#include "support/LinkServer.h"
#include "support/LockedLogCapture.h"

namespace {

using namespace Vudura;
using engine::Time;
using testsupport::LinkServer;
using Display = UIViewDisplayNotificationConstants;

// A quarter of a 60 Hz frame rounded to a power of two, so 4 s is exactly 256 frames.
constexpr float FRAME = 1.0f / 64.0f;

// What the network manager tells the rest of the game: its notifications, with the game time
// they came at and the text they carry.
class Listener : public VelmarMediator {
public:
    // The text is filled for the three display notifications and stays empty for the connection
    // ones; confirm is set for the question panel alone.
    struct Heard {
        std::string name;
        float time;
        std::string text;
        OverlayParams::Action confirm;
    };
    Listener() : VelmarMediator("NetListener") {}
    std::vector<Heard> heard;

    int Count(const std::string& name) const {
        int n = 0;
        for (const Heard& h : heard) n += h.name == name;
        return n;
    }
    // Searches from the newest entry back. The pointer goes into heard, so a further notification
    // may invalidate it, and it is null if the name was never heard.
    const Heard* Last(const std::string& name) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

protected:
    // The handlers take the name by copy, because the strings in the list are gone once the loop
    // ends.
    void OnLocalRegister() override {
        for (const std::string& name :
             {std::string("LOGIN_CONNECTED_SUCCESS"), std::string("LOGIN_CONNECTED_FAILED"),
              std::string("LOGIN_CONNECTED_TIMEOUT"), std::string("LOGIN_DISCONNECTED"), Display::SHOW_TIPS_VIEW,
              Display::SHOW_TIPSPANEL_VIEW, Display::SHOW_CHRYSANTHEMUM_VIEW})
            RegNotifyHandler(name, NotifyHandler(this, name, [this, name](const Body* body) {
                                 // The time is read on delivery, which lets tests measure the game
                                 // time between two events.
                                 Heard h{name, Time::time(), {}, {}};
                                 if (body && name == Display::SHOW_TIPS_VIEW) h.text = body->ValueString();
                                 // The panel's body carries its text at position 0 and the action
                                 // of its confirm button at position 1.
                                 if (body && name == Display::SHOW_TIPSPANEL_VIEW) {
                                     h.text = OverlayParams::Text(*body, 0);
                                     h.confirm = OverlayParams::Callback(*body, 1);
                                 }
                                 // Here the text is the fourth parameter, at position 3.
                                 if (body && name == Display::SHOW_CHRYSANTHEMUM_VIEW) h.text = OverlayParams::Text(*body, 3);
                                 heard.push_back(std::move(h));
                             }));
    }
};

// The game's network manager on an object of its own, driven frame by frame.
class GameNetMgrTest : public ::testing::Test {
protected:
    // The order matters. The registry is reset before the key is set, so the reset cannot undo it,
    // and the listener is registered before the component exists, so it misses nothing the
    // component sends.
    void SetUp() override {
        engine::PlayerPrefs::UseInMemory();
        SingletonRegistry::ResetAllForTesting();
        AppBaseDataVO::Ins().SSvrKey = LinkServer::KEY;
        listener = std::make_shared<Listener>();
        VelmarFacade::Ins().RegisterMediator(listener);
        host = engine::GameObject::Create("GlobalMgr");
        net = host->AddComponent<GameNetMgr>();
        engine.Step(FRAME);
    }
    // Destroy is given a frame to take effect while the singletons are still there. They are reset
    // after that, and the preferences close last.
    void TearDown() override {
        engine::Destroy(host);
        engine.Step(FRAME);
        SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::Close();
    }

    // Frames of FRAME game seconds, each also waiting `realSleep` seconds of wall-clock time so
    // the socket threads keep up; stops early when `done` holds.
    bool StepUntil(const std::function<bool()>& done, float gameSeconds, double realSleep = FRAME) {
        // The argument is a length of time, not a moment, so a caller that aims at a moment
        // subtracts the current time first.
        const float end = Time::time() + gameSeconds;
        while (Time::time() < end) {
            engine.Step(FRAME);
            // The condition is asked after a frame has run, never before the first one. An empty
            // function means the whole time is run, and the result is then false.
            if (done && done()) return true;
            // A sleep of 0 runs the frames as fast as they go, which suits tests that open no
            // socket.
            if (realSleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(realSleep));
        }
        return false;
    }
    bool Connected() const { return TcpConnection::GetNetState() == NetState::Connected; }

    // Each attempt the manager starts, with the game time of the frame it came in and the port
    // it went to, read from its log lines as frames pass.
    struct Attempts {
        // Capturing begins when the object is made, so it has to exist before the Reconnect whose
        // first line it should see.
        testsupport::LockedLogCapture log;
        // Index of the first line not yet looked at, so a line is counted once however often Read
        // runs.
        std::size_t seen = 0;
        std::vector<float> times;
        std::vector<int> ports;
        // Must be called after each frame: the time noted is that of the reading, not of the
        // logging, so a skipped frame would make an attempt look late.
        void Read() {
            static const std::string kLine = "GameNetMgr: reconnecting to 127.0.0.1:";
            const std::vector<testsupport::LockedLogCapture::Line> lines = log.Lines();
            for (; seen < lines.size(); ++seen) {
                const std::string& line = lines[seen].second;
                const auto at = line.find(kLine);
                if (at == std::string::npos) continue;
                times.push_back(Time::time());
                // The port is the number right after the prefix; stoi stops at the first character
                // that is not a digit.
                ports.push_back(std::stoi(line.substr(at + kLine.size())));
            }
        }
    };

    engine::Engine engine;
    std::shared_ptr<Listener> listener;
    // The two pointers own nothing. TearDown destroys host, and the component goes with it.
    engine::GameObject* host = nullptr;
    GameNetMgr* net = nullptr;
};

TEST(HeartbeatClockTest, TenAndThirteenCharacterStampsAreTheSameInstant) {
    const engine::DateTime seconds = HeartbeatMgr::UnixTimeToTime("1700000000");
    const engine::DateTime millis = HeartbeatMgr::UnixTimeToTime("1700000000000");
    EXPECT_EQ(seconds.Format("yyyy-MM-dd HH:mm:ss"), millis.Format("yyyy-MM-dd HH:mm:ss"));
    // GetTimeStamp counts in milliseconds even when the text was in seconds, so ten characters
    // come back as thirteen.
    EXPECT_EQ(HeartbeatMgr::GetTimeStamp(seconds), 1700000000000);
    EXPECT_EQ(HeartbeatMgr::GetTimeStamp(HeartbeatMgr::UnixTimeToTime("1700000000123")), 1700000000123);
    // Any length but 10 is milliseconds: 9 characters are not seconds.
    EXPECT_EQ(HeartbeatMgr::GetTimeStamp(HeartbeatMgr::UnixTimeToTime("170000000")), 170000000);
    // The result is the first time minus the second, in seconds: 2500 ms apart gives 2.5, and
    // swapping the arguments turns the sign.
    EXPECT_DOUBLE_EQ(HeartbeatMgr::Timer(HeartbeatMgr::UnixTimeToTime("1700000002500"), seconds), 2.5);
    EXPECT_DOUBLE_EQ(HeartbeatMgr::Timer(seconds, HeartbeatMgr::UnixTimeToTime("1700000002500")), -2.5);
    const std::int64_t now = HeartbeatMgr::GetTimeStamp();
    EXPECT_EQ(HeartbeatMgr::GetTimeStamp(HeartbeatMgr::UnixTimeToTime(std::to_string(now))), now);
}

TEST(ReconnectDelayTest, BackOffGrowsByAStepUpToTheLongestWait) {
    // The wait is 0.3 s times the argument, cut off at 2 s: 6 gives 1.8, and 7 would give 2.1 and
    // is held at 2. The argument is one less than the number of failures so far, since the first
    // failure brings no wait.
    struct Case { int failures; float delay; };
    // The first failure reconnects at once (no timer); the fourth waits 0.9 s, the tenth 2 s.
    const Case cases[] = {{1, 0.3f}, {2, 0.6f}, {3, 0.9f}, {6, 1.8f}, {7, 2.0f}, {9, 2.0f}, {40, 2.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GameNetMgr::ReconnectDelay(c.failures), c.delay) << c.failures;
}

TEST_F(GameNetMgrTest, CreationOpensNoConnectionAndTheHeartbeatIsIdle) {
    EXPECT_EQ(GameNetMgr::Ins(), net);
    ASSERT_NE(HeartbeatMgr::Ins(), nullptr);
    EXPECT_EQ(HeartbeatMgr::Ins(), net->Heartbeat());
    // Ten game seconds are more than two heartbeat periods, so a heartbeat running without a link
    // would have shown itself by now.
    StepUntil({}, 10, 0);
    EXPECT_EQ(TcpConnection::GetNetState(), NetState::None);
    EXPECT_FALSE(net->Heartbeat()->IsRunning());
    EXPECT_TRUE(listener->heard.empty());
}

TEST_F(GameNetMgrTest, HeartbeatKeepsAHealthyLinkUpForThirtySecondsOfGameTime) {
    LinkServer server("normal");
    ASSERT_GT(server.Port(), 0);
    int replies = 0;
    // Registered before connecting, so that the reply to the first heartbeat is counted too.
    net->GetNetMgr()->MsgMgr().RegNetMsgHandler(0, 0, NetMsgHandler(this, "count", [&](const Vudura::Object&, std::int64_t) {
                                                    ++replies;
                                                }));
    AppBaseDataVO::Ins().LoginIp = "127.0.0.1";
    AppBaseDataVO::Ins().LoginPort = server.Port();
    net->Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(StepUntil([&] { return Connected(); }, 4));
    EXPECT_TRUE(net->Heartbeat()->IsRunning());
    // Real time runs at a quarter of game time here: replies take a millisecond or so.
    StepUntil({}, 30, FRAME / 4);
    EXPECT_TRUE(Connected());
    EXPECT_TRUE(net->Heartbeat()->IsRunning());
    EXPECT_EQ(listener->Count("LOGIN_DISCONNECTED"), 0);
    // A single success shows that the link held all along and was not lost and made again between
    // the checks.
    EXPECT_EQ(listener->Count("LOGIN_CONNECTED_SUCCESS"), 1);
    // One heartbeat at the start and one every 4 s: 8 sent, all but the newest answered.
    EXPECT_GE(replies, 7);
    // The newest heartbeat may still be on its way when the time is up, so one open reply is
    // allowed.
    EXPECT_LE(net->Heartbeat()->WaitPacketCount(), 1);
    // The difference can have either sign, hence the absolute value.
    EXPECT_LT(std::abs(net->Heartbeat()->IntervalTimer2Svr), 5.0) << "same machine, same clock";
}

TEST_F(GameNetMgrTest, TheThirdSilentTickDropsTheLinkAndReconnects) {
    // This server accepts connections but leaves heartbeats unanswered.
    LinkServer server("silent");
    AppBaseDataVO::Ins().LoginIp = "127.0.0.1";
    AppBaseDataVO::Ins().LoginPort = server.Port();
    net->Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(StepUntil([&] { return Connected(); }, 4));
    // The frame of the connection counts towards the first 4 s, so the ticks come one frame
    // before 4, 8 and 12 s after it.
    const float started = listener->Last("LOGIN_CONNECTED_SUCCESS")->time;
    // Begun after the connection, so the warning searched for below can come only from the silent
    // period.
    testsupport::LockedLogCapture log;
    // Stops two frames before 12 s. The third tick is due one frame before 12 s, so the single
    // Step below is exactly the frame that brings it.
    StepUntil({}, started + 12 - 2 * FRAME - Time::time(), FRAME / 4);
    EXPECT_TRUE(Connected()) << "two ticks without a reply are tolerated";
    // The ticks near 4 s and 8 s have passed without a reply; the one near 12 s is the third,
    // which gives the link up.
    EXPECT_EQ(net->Heartbeat()->WaitPacketCount(), 2);
    EXPECT_FALSE(log.Contains("长时间未收到心跳返回"));
    engine.Step(FRAME);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "长时间未收到心跳返回，认为处于断线状态!"));
    EXPECT_FALSE(net->Heartbeat()->IsRunning());
    EXPECT_EQ(TcpConnection::GetNetState(), NetState::Connecting) << "dropped and tried again at once";
    // The server still accepts, so the new attempt succeeds and the heartbeat starts afresh.
    ASSERT_TRUE(StepUntil([&] { return Connected(); }, 4));
    EXPECT_TRUE(net->Heartbeat()->IsRunning());
}

TEST_F(GameNetMgrTest, EachFailureWaitsLongerBeforeTheNextAttempt) {
    int fd = -1;
    // Listening for a moment yields a free port number, and once the socket is closed nobody
    // answers there.
    const int port = engine::TcpSocket::ListenLoopback(fd);
    ::close(fd);  // nobody listens: every attempt is refused
    AppBaseDataVO::Ins().LoginIp = "127.0.0.1";
    AppBaseDataVO::Ins().LoginPort = port;
    Attempts attempts;
    net->Reconnect();
    StepUntil(
        [&] {
            attempts.Read();
            return attempts.times.size() == 5;
        },
        12);
    ASSERT_EQ(attempts.times.size(), 5u);
    // Five attempts have four failures between them: the fifth has just begun and its result is
    // still open.
    ASSERT_EQ(listener->Count("LOGIN_CONNECTED_FAILED"), 4);
    // From each failure to the next attempt: 0, 0.3, 0.6, 0.9 s.
    const float expected[] = {0.0f, 0.3f, 0.6f, 0.9f};
    std::vector<float> failures;
    for (const Listener::Heard& h : listener->heard)
        if (h.name == "LOGIN_CONNECTED_FAILED") failures.push_back(h.time);
    // Entry i pairs a failure with the attempt that follows it. Frames make the wait uneven: 0.3 s
    // is 19.2 frames, so the attempt comes on the 20th at 0.3125 s, which is within the 1.5 frames
    // allowed.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(attempts.times[i + 1] - failures[i], expected[i], 1.5f * FRAME) << i;
    EXPECT_EQ(net->FailCount(), 4);
}

TEST_F(GameNetMgrTest, ReconnectionTakesTheGatewaysInTurn) {
    int fd = -1;
    const int refused = engine::TcpSocket::ListenLoopback(fd);
    ::close(fd);
    // Held by pointer so that the test can shut the server down halfway.
    auto server = std::make_unique<LinkServer>("normal");
    const int live = server->Port();
    AppBaseDataVO::Ins().VoGateLists = {{"127.0.0.1", std::to_string(refused)}, {"127.0.0.1", std::to_string(live)}};
    Attempts attempts;
    net->Reconnect();
    // The log is read before the state is checked; otherwise the attempt that succeeds would be
    // missing from the ports.
    ASSERT_TRUE(StepUntil([&] { attempts.Read(); return Connected(); }, 6));
    EXPECT_EQ(attempts.ports, (std::vector<int>{refused, live}));
    // The gateway chosen is written back as the login address.
    EXPECT_EQ(AppBaseDataVO::Ins().LoginPort, live);
    // A gateway counts as taken once it has been tried, whether it refused or answered.
    EXPECT_TRUE(AppBaseDataVO::Ins().VoGateLists[0].IsUse);
    EXPECT_TRUE(AppBaseDataVO::Ins().VoGateLists[1].IsUse);

    // The live gateway goes away: with every gateway taken the list starts over.
    server.reset();
    // Two attempts are already noted, so five means three more. The formerly live port refuses as
    // well by now, which keeps the turns going.
    StepUntil([&] { attempts.Read(); return attempts.ports.size() == 5; }, 10);
    EXPECT_EQ(attempts.ports, (std::vector<int>{refused, live, refused, live, refused}));
    // Losing a link that was up is a disconnection; the refused attempts are not counted as such.
    EXPECT_EQ(listener->Count("LOGIN_DISCONNECTED"), 1);
}

TEST_F(GameNetMgrTest, WithNowhereToConnectItGivesUpAndAsksThePlayer) {
    testsupport::LockedLogCapture log;
    // Both sources of an address have to be empty, or the manager would have somewhere to go.
    ASSERT_TRUE(AppBaseDataVO::Ins().LoginIp.empty());
    ASSERT_TRUE(AppBaseDataVO::Ins().VoGateLists.empty());
    const float first = Time::time();
    net->Reconnect();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "mHost is empty!"));
    // Three windows of 7 s, each opened by the first attempt after the one before gave up
    // (the back-off waits at most 2 s).
    ASSERT_TRUE(StepUntil([&] { return listener->Count(Display::SHOW_TIPSPANEL_VIEW) > 0; }, 30, 0));
    const float asked = listener->Last(Display::SHOW_TIPSPANEL_VIEW)->time;
    // Three windows of 7 s make 21 s at the least. The upper bound adds the two gaps between
    // windows at 2 s each and two frames, about 25.03 s.
    EXPECT_GE(asked - first, 21.0f);
    EXPECT_LE(asked - first, 21.0f + 2 * 2.0f + 2 * FRAME);
    // Each window that ends shows one failure tip, and each that opens shows the waiting overlay
    // once, so both counts are 3.
    EXPECT_EQ(listener->Count(Display::SHOW_TIPS_VIEW), 3);
    EXPECT_EQ(listener->Last(Display::SHOW_TIPS_VIEW)->text, "重新连接失败!");
    EXPECT_EQ(listener->Last(Display::SHOW_TIPSPANEL_VIEW)->text,
              "长时间重连失败,是否再次尝试重新连接?  (提示:取消将退出游戏!)");
    EXPECT_EQ(listener->Count(Display::SHOW_CHRYSANTHEMUM_VIEW), 3);
    EXPECT_EQ(listener->Last(Display::SHOW_CHRYSANTHEMUM_VIEW)->text, "正在尝试重新连接...");

    // While the question is up nothing more is tried.
    const std::size_t lines = log.Lines().size();
    StepUntil({}, 10, 0);
    EXPECT_EQ(log.Lines().size(), lines);
    EXPECT_EQ(net->ReconnectCount(), 0);

    // "Try again" starts over.
    ASSERT_TRUE(listener->Last(Display::SHOW_TIPSPANEL_VIEW)->confirm);
    listener->Last(Display::SHOW_TIPSPANEL_VIEW)->confirm();
    StepUntil({}, 1, 0);
    EXPECT_GT(log.Lines().size(), lines);
    // The fourth overlay belongs to the window that the player's answer opened.
    EXPECT_EQ(listener->Count(Display::SHOW_CHRYSANTHEMUM_VIEW), 4);
}

TEST_F(GameNetMgrTest, TheFrameLimitComesFromTheApplicationData) {
    LinkServer server("normal");
    int echoes = 0;
    // The request goes out as 103/1002 and its echo is awaited as 103/2002. Registered once, the
    // handler serves both cases, across the disconnect between them.
    net->RegNetMsgHandler<Platform::Express::VoiceReq>(103, 2002, NetMsgHandler(this, "voice", [&](const Vudura::Object&, std::int64_t) {
                                                             ++echoes;
                                                         }));
    auto voice = std::make_shared<Platform::Express::VoiceReq>();
    voice->set_nplayerid(7);
    // 400 bytes of data put the frame above the limit of 256 and far below that of 1048576 (1 <<
    // 20).
    voice->set_data(std::string(400, 'v'));
    const Vudura::Object message{NetMessage(voice)};
    AppBaseDataVO::Ins().LoginIp = "127.0.0.1";
    AppBaseDataVO::Ins().LoginPort = server.Port();

    struct Case { std::size_t limit; bool arrives; };
    for (const Case c : {Case{1u << 20, true}, Case{256, false}}) {
        SCOPED_TRACE(c.limit);
        // Made anew for each case, so lines from one case cannot answer for the other.
        testsupport::LockedLogCapture log;
        // Harmless in the first round, when no link is up. In the second it ends the old link, so
        // that the new limit is set before the next connection begins.
        net->Disconnect();
        echoes = 0;
        AppBaseDataVO::Ins().MaxFrameBytes = c.limit;
        net->Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(StepUntil([&] { return Connected(); }, 4));
        net->SendMsg(0, 1, 103, 1002, message);
        // Either outcome ends the wait: the echo arrives, or the oversized frame costs the link.
        StepUntil([&] { return echoes > 0 || !Connected(); }, 2);
        EXPECT_EQ(echoes, c.arrives ? 1 : 0);
        EXPECT_EQ(log.Contains("frame length"), !c.arrives);
    }
}

}  // namespace
