/*
 * Plays the server switch and the server picker with injected taps and typing, and follows the
 * result through the current login address, the stored preferences, the tips and a real socket
 * link to servers on the loopback address. The fixture puts both screens, the network manager and
 * a listening mediator side by side. A test connects if it needs a link, opens a screen by
 * notification, acts as the player and then compares all of these. Game time moves only when a
 * test steps the engine, while the sockets need real time, so waiting for the link goes through
 * StepUntil.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/mvc/VelmarMediator.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/GameNetMgr.h"
#include "framework/net/TcpConnection.h"
#include "framework/net/login/IpSwitcherUIView.h"
#include "framework/net/login/NetWorkSiteMediator.h"
#include "framework/net/login/NetWorkSiteMgr.h"
#include "framework/net/login/ServerSwitchViews.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "support/LinkServer.h"
#include "support/LockedLogCapture.h"
#include "support/TempDir.h"
#include "support/UiSceneFixture.h"

namespace {

using namespace Vudura;
using Display = UIViewDisplayNotificationConstants;
using testsupport::LinkServer;

// The toasts asked for and the link's notifications, as the rest of the game hears them.
class Heard : public VelmarMediator {
public:
    Heard() : VelmarMediator("ServerSwitchHeard") {}
    // Tips in the order they were asked for. Tests compare the whole list where exactly one tip is
    // expected.
    std::vector<std::string> tips;
    int disconnects = 0;

protected:
    void OnLocalRegister() override {
        RegNotifyHandler(Display::SHOW_TIPS_VIEW, NotifyHandler(this, "tip", [this](const Body* body) {
                             // A notification without a body is kept as an empty string, so it
                             // still counts as a tip and fails the comparison of texts.
                             tips.push_back(body ? body->ValueString() : std::string());
                         }));
        RegNotifyHandler("LOGIN_DISCONNECTED", NotifyHandler(this, "drop", [this](const Body*) { ++disconnects; }));
    }
};

// The login scene's part that switches servers: both screens registered the way a view manager
// does it, the game's network manager beside them, and the player's taps and typing.
class ServerSwitchTest : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        // Comes before anything can build AppBaseDataVO, whose constructor reads the login address
        // from the preferences. In the other order it could start from a server saved on this
        // machine.
        engine::PlayerPrefs::UseInMemory();
        UiSceneTest::SetUp();
        // The client side of the link takes the key that the test server uses.
        AppBaseDataVO::Ins().SSvrKey = LinkServer::KEY;
        heard = std::make_shared<Heard>();
        // Registered ahead of the views, so a tip sent while they are being built would be heard
        // too.
        VelmarFacade::Ins().RegisterMediator(heard);
        netHost = engine::GameObject::Create("GlobalMgr");
        net = netHost->AddComponent<GameNetMgr>();
        // Watches the log from here to the end of SetUp, which covers the building of both
        // screens.
        engine::ScopedLogCapture log;
        manager = AddManager([](uitest::TestUIMgrBehaviour::Hooks& h) {
            h.regMediators = [](uitest::TestUIMgrBehaviour& m) { RegisterServerSwitchViews(m); };
        });
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0)
            << "both templates hold every control their screens look for";
        switcher = std::dynamic_pointer_cast<IpSwitcherUIView>(
            manager->UIMgrObj()->GetUIView(ServerSwitchViews::IPSWITCHER_VIEW));
        picker = std::dynamic_pointer_cast<NetWorkSiteMgr>(
            manager->UIMgrObj()->GetUIView(ServerSwitchViews::NETWORK_SITE_VIEW));
        ASSERT_TRUE(switcher && picker);
        // Tests use these controls without asking again, so a missing one has to stop the run
        // here.
        for (int i = 0; i < IpSwitcherUIView::ENTRY_COUNT; ++i)
            ASSERT_TRUE(switcher->IpInput(i) && switcher->PortInput(i) && switcher->SwitchButton(i)) << i;
        engine.Step(FRAME);
    }
    void TearDown() override {
        // Destroy takes effect at the end of a frame. The step after it lets the network manager
        // go while the rest of the scene is still there.
        engine::Destroy(netHost);
        engine.Step(FRAME);
        UiSceneTest::TearDown();
        engine::PlayerPrefs::Close();
    }

    // Frames of game time, each also giving the socket threads a moment of real time.
    bool StepUntil(const std::function<bool()>& done, float gameSeconds) {
        // The limit counts game seconds. The condition is tested after each step and not before
        // the first, so at least one frame passes even if it already holds.
        const float end = engine::Time::time() + gameSeconds;
        while (engine::Time::time() < end) {
            engine.Step(FRAME);
            // An empty function means there is nothing to wait for: the full time passes and the
            // result is false, which such callers ignore.
            if (done && done()) return true;
            std::this_thread::sleep_for(std::chrono::duration<float>(FRAME));
        }
        return false;
    }
    static bool Connected() { return TcpConnection::GetNetState() == NetState::Connected; }
    void ConnectTo(int port) {
        // The current address is set along with the link, so a test can later tell whether a
        // switch changed it.
        AppBaseDataVO::Ins().LoginIp = "127.0.0.1";
        AppBaseDataVO::Ins().LoginPort = port;
        net->Connect("127.0.0.1", port);
        ASSERT_TRUE(StepUntil(Connected, 4));
    }

    void Tap(engine::GameObject* control) {
        ASSERT_TRUE(control);
        // The tap goes in as input at the middle of the control: a rect at x 100 with width 40 is
        // tapped at 120. The control must therefore be laid out and on screen.
        const engine::ScreenRect r = engine::RectTransform::Of(control)->GetScreenRect();
        engine::InputInjector::Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        // Gives the press and the release frames to be handled in before the caller looks at the
        // result.
        engine.StepFrames(3, FRAME);
    }
    // What the player would do: press into the field and type (the field starts empty).
    void TypeInto(engine::InputField* field, const std::string& text) {
        // Typing adds to what a field holds, so the text of an earlier case would otherwise stay
        // in front.
        field->SetText("");
        Tap(field->gameObject());
        // Text goes to the focused field; if the tap had missed, the typing would be lost and the
        // later checks would mislead.
        ASSERT_TRUE(field->isFocused());
        engine::InputInjector::Text(text);
        engine.StepFrames(2, FRAME);
    }
    void Open(const std::string& show) {
        Send(show);
        StepSeconds(0.5f);  // the popup has scaled up and takes presses
    }
    bool Shown(int id) const { return manager->UIMgrObj()->IsShow(id); }

    uitest::TestUIMgrBehaviour* manager = nullptr;
    std::shared_ptr<Heard> heard;
    // Owned by the scene and destroyed in TearDown, which takes the network manager in net with
    // it.
    engine::GameObject* netHost = nullptr;
    GameNetMgr* net = nullptr;
    std::shared_ptr<IpSwitcherUIView> switcher;
    std::shared_ptr<NetWorkSiteMgr> picker;
};

TEST_F(ServerSwitchTest, AGoodEntryMovesTheLinkToTheNewServer) {
    auto first = std::make_unique<LinkServer>("normal");
    LinkServer second("normal");
    ASSERT_GT(first->Port(), 0);
    ASSERT_GT(second.Port(), 0);
    ConnectTo(first->Port());
    Open(Display::SHOW_LG_IpSwitcher_VIEW);
    ASSERT_TRUE(Shown(ServerSwitchViews::IPSWITCHER_VIEW));

    // Starts after the first connection, so it holds lines from the switch and not from ConnectTo.
    testsupport::LockedLogCapture log;
    const std::string port = std::to_string(second.Port());
    // The third entry is used and not the first, so a button that read another entry's fields
    // would be found out.
    TypeInto(switcher->IpInput(2), "127.0.0.1");
    TypeInto(switcher->PortInput(2), port);
    Tap(switcher->SwitchButton(2)->gameObject());

    EXPECT_EQ(AppBaseDataVO::Ins().LoginIp, "127.0.0.1");
    EXPECT_EQ(AppBaseDataVO::Ins().LoginPort, second.Port());
    ASSERT_FALSE(heard->tips.empty());
    EXPECT_EQ(heard->tips.back(), "切换IP：127.0.0.1端口：" + port);
    EXPECT_FALSE(Shown(ServerSwitchViews::IPSWITCHER_VIEW));
    // Being connected does not tell which server is at the other end; the log lines and the
    // shutdown below do.
    ASSERT_TRUE(StepUntil(Connected, 4));
    EXPECT_TRUE(log.Contains("GameNetMgr: reconnecting to 127.0.0.1:" + port));
    EXPECT_FALSE(log.Contains("GameNetMgr: reconnecting to 127.0.0.1:" + std::to_string(first->Port())));

    // A link still on the first server would drop when it goes away.
    const int drops = heard->disconnects;
    first.reset();
    // Two seconds in which a lost link would be noticed.
    StepUntil({}, 2);
    EXPECT_TRUE(Connected());
    EXPECT_EQ(heard->disconnects, drops);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AppBaseDataVO::LOGIN_IP_KEY)) << "a switch lasts for the run only";
}

TEST_F(ServerSwitchTest, AWrongEntrySaysWhatIsWrongAndChangesNothing) {
    LinkServer server("normal");
    ConnectTo(server.Port());
    // The stored server differs from the one in use, so a refused entry that wrote to either place
    // would show.
    engine::PlayerPrefs::SetString(AppBaseDataVO::LOGIN_IP_KEY, "10.1.1.1");
    engine::PlayerPrefs::SetInt(AppBaseDataVO::LOGIN_PORT_KEY, 7000);
    Open(Display::SHOW_LG_IpSwitcher_VIEW);

    struct Case {
        const char* ip;
        const char* port;  // typed into a field that takes digits and a leading minus only
        const char* tip;
    };
    const char* ip = IpSwitcherUIView::WRONG_IP_TEXT;
    const char* port = IpSwitcherUIView::WRONG_PORT_TEXT;
    // Each case has one bad half and a good other half, so the tip can be tied to it. The
    // addresses have three parts, five parts, a part above 255, letters or nothing; the ports are
    // missing, zero, above 65535 or negative. The word "port" leaves its field empty, as letters
    // are not taken.
    const Case cases[] = {
        {"127.0.0", "6101", ip},       {"127.0.0.1.5", "6101", ip}, {"256.0.0.1", "6101", ip},
        {"a.b.c.d", "6101", ip},       {"", "6101", ip},            {"127.0.0.1", "", port},
        {"127.0.0.1", "0", port},      {"127.0.0.1", "70000", port}, {"127.0.0.1", "-80", port},
        {"127.0.0.1", "port", port},
    };
    testsupport::LockedLogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ip) + " : " + c.port);
        // Cleared for each case, so the comparison below demands exactly one tip and not merely a
        // right last one.
        heard->tips.clear();
        TypeInto(switcher->IpInput(0), c.ip);
        TypeInto(switcher->PortInput(0), c.port);
        Tap(switcher->SwitchButton(0)->gameObject());
        EXPECT_EQ(heard->tips, std::vector<std::string>{c.tip});
        EXPECT_EQ(AppBaseDataVO::Ins().LoginIp, "127.0.0.1");
        EXPECT_EQ(AppBaseDataVO::Ins().LoginPort, server.Port());
        EXPECT_EQ(engine::PlayerPrefs::GetString(AppBaseDataVO::LOGIN_IP_KEY), "10.1.1.1");
        EXPECT_EQ(engine::PlayerPrefs::GetInt(AppBaseDataVO::LOGIN_PORT_KEY), 7000);
        EXPECT_TRUE(Shown(ServerSwitchViews::IPSWITCHER_VIEW)) << "the player may correct the entry";
    }
    // A reconnect could start a little after the tap; half a second gives it time to reach the
    // log.
    StepUntil({}, 0.5f);
    EXPECT_TRUE(Connected());
    // The text stops before the address, so a reconnect to whatever server would match.
    EXPECT_FALSE(log.Contains("GameNetMgr: reconnecting")) << "the link was left alone";

    Tap(switcher->CloseButton()->gameObject());
    EXPECT_FALSE(Shown(ServerSwitchViews::IPSWITCHER_VIEW));
    EXPECT_TRUE(Connected());
}

TEST_F(ServerSwitchTest, APickedServerIsStoredAndReadAgainAtTheNextStart) {
    testsupport::TempDir dir("server_picker");
    const std::string prefs = dir.File("prefs.sqlite");
    // Moves from the in-memory store to a file, since the test has to close the preferences and
    // read them back.
    engine::PlayerPrefs::OpenAt(prefs);
    picker->SetNetData({{"10.0.0.1", 7001, "first"}, {"10.0.0.2", 7002, "second"}, {"10.0.0.3", 7003, "third"}});
    Open(NetWorkSiteMediator::SHOW);
    ASSERT_TRUE(Shown(ServerSwitchViews::NETWORK_SITE_VIEW));

    engine::GameObject* row = nullptr;
    std::vector<std::string> shown;
    engine::GameObject* content = picker->List()->content()->gameObject();
    for (int i = 0; i < content->childCount(); ++i) {
        engine::GameObject* item = content->GetChild(i);
        // Children that are switched off are not servers on offer and would spoil the list
        // compared below.
        if (!item->activeSelf()) continue;
        const std::string address = item->FindChild(NetWorkSiteMgr::ROW_ADDRESS)->GetComponent<engine::Text>()->text();
        shown.push_back(address + " " + item->FindChild(NetWorkSiteMgr::ROW_DESC)->GetComponent<engine::Text>()->text());
        // Stays null if the address is not on show, and Tap then reports it.
        if (address == "10.0.0.2:7002") row = item;
    }
    // The order of the children is not part of what is tested, so the rows are sorted before
    // comparing.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"10.0.0.1:7001 first", "10.0.0.2:7002 second", "10.0.0.3:7003 third"}));
    Tap(row);

    EXPECT_EQ(AppBaseDataVO::Ins().LoginIp, "10.0.0.2");
    EXPECT_EQ(AppBaseDataVO::Ins().LoginPort, 7002);
    EXPECT_EQ(heard->tips, std::vector<std::string>{"切换成功IP：10.0.0.2"});
    EXPECT_FALSE(Shown(ServerSwitchViews::NETWORK_SITE_VIEW));
    // This test never called ConnectTo, so a state other than None could only come from the pick.
    EXPECT_EQ(TcpConnection::GetNetState(), NetState::None) << "picking opens no connection by itself";

    // The next run opens the same file and starts from the server picked.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::OpenAt(prefs);
    // A new object and not Ins(), as the shared one already holds the picked server in memory and
    // would prove nothing.
    const AppBaseDataVO nextStart;
    EXPECT_EQ(nextStart.LoginIp, "10.0.0.2");
    EXPECT_EQ(nextStart.LoginPort, 7002);
}

TEST_F(ServerSwitchTest, ThePickersCloseButtonChangesNothing) {
    picker->SetNetData({{"10.0.0.1", 7001, "first"}});
    // Differs from the single row on offer, so a close that picked the row after all would show.
    AppBaseDataVO::Ins().LoginIp = "127.0.0.1";
    Open(NetWorkSiteMediator::SHOW);
    Tap(picker->CloseButton()->gameObject());
    EXPECT_FALSE(Shown(ServerSwitchViews::NETWORK_SITE_VIEW));
    EXPECT_EQ(AppBaseDataVO::Ins().LoginIp, "127.0.0.1");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AppBaseDataVO::LOGIN_IP_KEY));
    EXPECT_TRUE(heard->tips.empty());

    // With nothing to offer the picker says so rather than showing an empty box.
    picker->SetNetData({});
    Open(NetWorkSiteMediator::SHOW);
    engine::GameObject* empty = picker->ViewRoot()->FindChild(NetWorkSiteMgr::TXT_EMPTY);
    ASSERT_TRUE(empty);
    // True only if the parents are active as well, so the text counts as shown only with the view
    // open.
    EXPECT_TRUE(empty->activeInHierarchy());
}

}  // namespace
