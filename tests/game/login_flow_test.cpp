/*
 * Drives the login scene with taps and typed text against a local LinkServer and judges the result
 * from both ends: the screens and tips the player sees, and the lines the server reports. Serve()
 * comes first, because StartLogin() puts the server's ports into the settings; credentials meant
 * for an automatic login are saved before StartLogin() as well. Replies arrive only while frames
 * run, so waits go through StepUntil, and checks that nothing happened first let some time pass.
 * The last test needs no server and checks AppBaseDataVO on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/i18n/Tr.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "framework/mvc/VelmarMediator.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/login/IpSwitcherUIView.h"
#include "framework/net/login/LoginDataStore.h"
#include "framework/net/login/ServerSwitchViews.h"
#include "login_flow_fixture.h"
#include "support/LockedLogCapture.h"

namespace {

using Vudura::LoginRequests;
using Vudura::PhoneLoginUIView;
using testsupport::LinkServer;

// Every tip asked for, in order, whether or not it is still on screen.
class TipProbe : public Vudura::VelmarMediator {
public:
    TipProbe() : Vudura::VelmarMediator("LoginTipProbe") {}
    std::vector<std::string> tips;

protected:
    void OnLocalRegister() override {
        // A notification without a body is kept as an empty string, so it still counts as a tip
        // and makes tips.empty() false.
        RegNotifyHandler(Vudura::UIViewDisplayNotificationConstants::SHOW_TIPS_VIEW,
                         Vudura::NotifyHandler(this, "tip", [this](const Vudura::Body* body) {
                             tips.push_back(body ? body->ValueString() : std::string());
                         }));
    }
};

// Adds to the login fixture a record of the tips and waits for server output that keep the game
// running.
class LoginScreensTest : public LoginFlowTest {
protected:
    // Hides the fixture's function of the same name instead of overriding it. The probe is
    // registered once the scene is loaded, so tips sent during loading are not recorded.
    void StartLogin(const std::string& extraSettings = "") {
        LoginFlowTest::StartLogin(extraSettings);
        tips = std::make_shared<TipProbe>();
        Vudura::VelmarFacade::Ins().RegisterMediator(tips);
    }
    // The next "LOGIN <id> <kind>" line, with frames running meanwhile.
    std::optional<std::string> NextLogin(float gameSeconds = 10.0f) {
        std::optional<std::string> line;
        // The server is asked with a zero wait after each frame, because blocking here would stop
        // the game that has to send the login. The assignment inside the condition keeps the line
        // that ended the wait; after a timeout the result is empty.
        StepUntil([&] { return (line = server->NextLine("LOGIN ", 0.0)).has_value(); }, gameSeconds);
        return line;
    }
    // Works like NextLogin, for the code issued to PHONE and with StepUntil's default time limit.
    std::optional<std::string> NextCode() {
        std::optional<std::string> code;
        StepUntil([&] { return (code = server->NextCode(PHONE, 0.0)).has_value(); });
        return code;
    }
    // A null button counts as unusable, so an assertion on it fails instead of dereferencing null.
    static bool Usable(engine::Button* button) { return button && button->IsInteractable(); }

    std::shared_ptr<TipProbe> tips;
};

TEST_F(LoginScreensTest, AGuestSignsInAndGoesOnToTheHallKeepingTheCredentialsSealed) {
    Serve();
    StartLogin();
    EXPECT_FALSE(HallShown());
    ASSERT_TRUE(StepUntil(Connected, 5));
    Tap(LoginView()->GuestButton());
    ASSERT_TRUE(StepUntil(HallShown)) << "the hall never showed; the server printed:\n" << server->Unread();
    // The hall shows only after the sign-in, so the line must already be there and no wait is
    // given.
    EXPECT_EQ(server->NextLine("LOGIN ", 0.0).value_or(""), "LOGIN 100001 guest");
    EXPECT_FALSE(LoginManager()) << "the login scene has gone";
    const std::optional<std::string> stored = Vudura::LoginDataStore::Load();
    ASSERT_TRUE(stored);
    // rfind with position 0 can match only at the start, which makes it a prefix test: the stored
    // text has to begin with the id the server gave out.
    EXPECT_EQ(stored->rfind("100001_", 0), 0u);
    // Load() returned readable text above, while the raw preference must begin with the seal's
    // prefix.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Vudura::LoginDataStore::KEY).rfind(Vudura::LoginDataStore::SEALED_PREFIX, 0),
              0u);
}

TEST_F(LoginScreensTest, StoredCredentialsSignInByThemselvesAndAgainAfterTheServerDropsTheLink) {
    Serve("normal", "normal", {"100777:pw-0123456789ab"});
    // The server's account list writes id:password, the stored login id_password. Both name the
    // same player, and saving comes before StartLogin() so that the scene finds it.
    ASSERT_TRUE(Vudura::LoginDataStore::Save("100777_pw-0123456789ab"));
    StartLogin();
    ASSERT_TRUE(StepUntil(HallShown)) << "the automatic login never reached the hall";
    // Takes the first LOGIN line out of the queue, so the wait after the drop can be met only by a
    // second sign-in.
    EXPECT_EQ(server->NextLine("LOGIN ", 0.0).value_or(""), "LOGIN 100777 account");

    ASSERT_TRUE(server->Drop());
    EXPECT_EQ(NextLogin(30.0f).value_or("none"), "LOGIN 100777 account") << "the same player signs in again";
    EXPECT_TRUE(HallShown()) << "a re-login leaves the player where they were";
    EXPECT_TRUE(Connected());
}

TEST_F(LoginScreensTest, StoredLoginDataWithoutAPasswordPartSendsNothing) {
    Serve("normal", "normal", {"100777:pw-0123456789ab"});
    // There is no underscore and so nothing to use as a password, although the id itself is known
    // to the server.
    ASSERT_TRUE(Vudura::LoginDataStore::Save("100777"));
    // Opened before StartLogin() so that nothing logged while the scene loads is missed.
    testsupport::LockedLogCapture log;
    StartLogin();
    ASSERT_TRUE(StepUntil(Connected, 5));
    // An empty condition never holds, so this simply runs one second of game time in which a
    // wrongly sent login could show itself.
    StepUntil({}, 1.0f);
    EXPECT_FALSE(server->NextLine("LOGIN ", 0.5));
    EXPECT_FALSE(Busy());
    EXPECT_TRUE(tips->tips.empty()) << "a refusal from the server would show as a tip";
    EXPECT_TRUE(log.Contains("the stored login has no password part"));
    EXPECT_FALSE(log.Contains("signing in player"));
    EXPECT_TRUE(LoginView()->GuestButton()->activeInHierarchy()) << "the player signs in by hand";
}

TEST_F(LoginScreensTest, APhoneSignsInWithTheCodeTheServiceIssued) {
    Serve();
    StartLogin();
    OpenPhoneLogin();
    auto phone = PhoneView();
    TypeInto(phone->PhoneInput(), PHONE);
    Tap(phone->SendCodeButton()->gameObject());
    // The code is taken from the server's own output, standing in for the message a real phone
    // would receive.
    const std::optional<std::string> code = NextCode();
    ASSERT_TRUE(code) << "the service issued no code";
    TypeInto(phone->CodeInput(), *code);
    ASSERT_TRUE(Usable(phone->LoginButton()));
    Tap(phone->LoginButton()->gameObject());
    ASSERT_TRUE(StepUntil(HallShown)) << "the hall never showed";
    // The number had no account before, so the sign-in gets the same first id as a new guest, but
    // with the kind phone.
    EXPECT_EQ(server->NextLine("LOGIN ", 0.0).value_or(""), "LOGIN 100001 phone");
    EXPECT_TRUE(tips->tips.empty());
}

TEST_F(LoginScreensTest, AWrongCodeShowsTheServersMessageAndStaysOnTheLogin) {
    Serve();
    StartLogin();
    OpenPhoneLogin();
    auto phone = PhoneView();
    TypeInto(phone->PhoneInput(), PHONE);
    Tap(phone->SendCodeButton()->gameObject());
    const std::optional<std::string> code = NextCode();
    ASSERT_TRUE(code);
    // Picks a code that surely differs from the issued one: 123456, or 654321 if 123456 was
    // issued. Both have six digits, so the screen lets them through and the refusal comes from the
    // server.
    TypeInto(phone->CodeInput(), *code == "123456" ? "654321" : "123456");
    Tap(phone->LoginButton()->gameObject());
    const std::string refusal = engine::Tr("验证码错误");
    // Pins the English text, so the tip check below cannot pass on an untranslated message.
    EXPECT_EQ(refusal, "Wrong verification code") << "the server's text reaches the player in their language";
    ASSERT_TRUE(StepUntil([&] { return !tips->tips.empty(); }));
    EXPECT_EQ(tips->tips, std::vector<std::string>{refusal});
    EXPECT_FALSE(Busy());
    // Another second of frames, in which a sign-in that went through despite the refusal would
    // bring up the hall.
    StepUntil({}, 1.0f);
    EXPECT_FALSE(HallShown());
    EXPECT_TRUE(LoginScreens()->IsShow(Ids::PHONE_LOGIN_VIEW)) << "the player may try again";
}

TEST_F(LoginScreensTest, AServerThatNeverAnswersLetsTheBusyIndicatorGiveUpAfterFiveSeconds) {
    Serve("silent");
    StartLogin();
    // The silent server still accepts the link, so what times out here is the login and not the
    // connection.
    ASSERT_TRUE(StepUntil(Connected, 5));
    const std::string timedOut = engine::Tr(LoginRequests::TIMEOUT_TEXT);
    ASSERT_EQ(timedOut, "Logging in timed out!");
    // Taken before the tap, because the three frames Tap() runs already count towards the
    // indicator's wait.
    const float tapped = engine::Time::time();
    Tap(LoginView()->GuestButton());
    ASSERT_TRUE(Busy());
    // Game time only from here: the indicator's wait is counted in frames of the clock.
    while (engine::Time::time() - tapped < LoginRequests::BUSY_TIMEOUT - 0.1f) engine.Step(FRAME);
    // Looked at 0.1 seconds before BUSY_TIMEOUT and again 0.1 seconds after it, so giving up
    // clearly early or clearly late both fail.
    EXPECT_TRUE(Busy());
    EXPECT_TRUE(tips->tips.empty());
    while (engine::Time::time() - tapped < LoginRequests::BUSY_TIMEOUT + 0.1f) engine.Step(FRAME);
    EXPECT_FALSE(Busy());
    EXPECT_EQ(tips->tips, std::vector<std::string>{timedOut});
    EXPECT_FALSE(HallShown());
}

TEST_F(LoginScreensTest, ThePhoneScreenChecksItsInputsBeforeItSendsAnything) {
    Serve();
    StartLogin();
    OpenPhoneLogin();
    auto phone = PhoneView();
    const std::string badPhone = engine::Tr(PhoneLoginUIView::BAD_PHONE_TEXT);
    struct Case {
        const char* number;
        const char* code;
        bool loginUsable;
        bool phoneTip;  // ending the phone input says the number is wrong
    };
    // One fault per row after the good one: a number of ten digits, a number of the right length
    // with 2 as its second digit, a code of five digits, and no number. A bad number brings a tip;
    // a short code only keeps the login button unusable.
    const Case cases[] = {
        {PHONE, "123456", true, false},     {"1380013800", "123456", false, true},
        {"12800138000", "123456", false, true}, {PHONE, "12345", false, false},
        {"", "123456", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " / " + c.code);
        // Cleared before typing, because TypeInto ends with Enter and the check of the number runs
        // at that moment.
        tips->tips.clear();
        TypeInto(phone->PhoneInput(), c.number);
        EXPECT_EQ(tips->tips, c.phoneTip ? std::vector<std::string>{badPhone} : std::vector<std::string>{});
        TypeInto(phone->CodeInput(), c.code);
        EXPECT_EQ(Usable(phone->LoginButton()), c.loginUsable);
        EXPECT_EQ(phone->LoginButton()->targetGraphic()->color().r < 1.0f, !c.loginUsable) << "grey when unusable";
    }

    // A number that is not a phone's sends no code and starts no countdown.
    TypeInto(phone->PhoneInput(), "12800138000");
    // Typing the bad number has just caused the same tip, so it is dropped to make sure the next
    // one comes from the send button.
    tips->tips.clear();
    Tap(phone->SendCodeButton()->gameObject());
    EXPECT_EQ(tips->tips, std::vector<std::string>{badPhone});
    // -1 means that no countdown is running.
    EXPECT_EQ(phone->CountdownLeft(), -1);
    EXPECT_FALSE(server->NextCode("12800138000", 0.5));

    // Closing clears both inputs and the login button.
    TypeInto(phone->PhoneInput(), PHONE);
    TypeInto(phone->CodeInput(), "123456");
    ASSERT_TRUE(Usable(phone->LoginButton()));
    Tap(phone->CloseButton()->gameObject());
    // Gives the closing half a second of frames before the screen is expected to be gone.
    StepSeconds(0.5f);
    EXPECT_FALSE(LoginScreens()->IsShow(Ids::PHONE_LOGIN_VIEW));
    EXPECT_EQ(phone->PhoneInput()->text(), "");
    EXPECT_EQ(phone->CodeInput()->text(), "");
    EXPECT_FALSE(Usable(phone->LoginButton()));
    EXPECT_FALSE(server->NextLine("LOGIN ", 0.2));
}

TEST_F(LoginScreensTest, TheCodeCountdownRunsSixtySecondsFrameByFrame) {
    Serve();
    StartLogin();
    OpenPhoneLogin();
    auto phone = PhoneView();
    TypeInto(phone->PhoneInput(), PHONE);
    Tap(phone->SendCodeButton()->gameObject());
    engine::Text* label = phone->CountdownLabel();
    ASSERT_TRUE(label);
    EXPECT_FALSE(Usable(phone->SendCodeButton()));

    // Each text the label shows, once, in order, until it hides.
    std::vector<std::string> shown;
    float hiddenAt = -1.0f;
    const float started = engine::Time::time();
    // The limit of 4200 frames ends the loop if the label never hides; hiddenAt then stays at -1
    // and the time check below fails.
    for (int frame = 0; frame < 70 * 60; ++frame) {
        const bool on = label->gameObject()->activeInHierarchy();
        if (!on) {
            hiddenAt = engine::Time::time() - started;
            break;
        }
        // Frames that repeat a text add nothing, so the list holds each change once, and a skipped
        // or repeated number shows up in the comparison.
        if (shown.empty() || shown.back() != label->text()) shown.push_back(label->text());
        EXPECT_FALSE(Usable(phone->SendCodeButton()));
        engine.Step(FRAME);
    }
    std::vector<std::string> expected;
    // Zero is included: counting from 60 gives 61 texts, "60(s)" down to "0(s)".
    for (int s = PhoneLoginUIView::COUNTDOWN_SECONDS; s >= 0; --s) expected.push_back(std::to_string(s) + "(s)");
    EXPECT_EQ(shown, expected);
    // The label hides one second after the count reaches 0, as "0(s)" is shown for a full second
    // too. The tolerance also covers the frames of the tap, which ran before the clock was read.
    EXPECT_NEAR(hiddenAt, PhoneLoginUIView::COUNTDOWN_SECONDS + 1.0f, 0.1f);
    EXPECT_TRUE(Usable(phone->SendCodeButton())) << "the button is back";
    EXPECT_EQ(phone->CountdownLeft(), -1);
    // The loop above steps frames without sleeping, so little real time may have passed and the
    // server gets up to five seconds to report the code.
    EXPECT_TRUE(server->NextCode(PHONE, 5.0)) << "the code went out meanwhile";
}

TEST_F(LoginScreensTest, AFailedCodeRequestEndsTheCountdownAtOnce) {
    // Only the web service fails, with status 500; the link itself stays normal.
    Serve("normal", "status500");
    StartLogin();
    OpenPhoneLogin();
    auto phone = PhoneView();
    TypeInto(phone->PhoneInput(), PHONE);
    // Looked at after every frame of the tap: on a slow build the failure can come back before
    // the tap's last frame.
    const engine::ScreenRect r = engine::RectTransform::Of(phone->SendCodeButton()->gameObject())->GetScreenRect();
    engine::InputInjector::Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    int started = -1;
    for (int frame = 0; frame < 3; ++frame) {
        engine.Step(FRAME);
        // Keeps the highest value seen, since a quick failure may already have set the countdown
        // back to -1 by the third frame.
        started = std::max(started, phone->CountdownLeft());
    }
    ASSERT_GE(started, PhoneLoginUIView::COUNTDOWN_SECONDS - 1) << "the countdown started";
    ASSERT_TRUE(StepUntil([&] { return !tips->tips.empty(); }));
    EXPECT_EQ(tips->tips, std::vector<std::string>{engine::Tr(PhoneLoginUIView::SEND_FAILED_TEXT)});
    EXPECT_EQ(phone->CountdownLeft(), -1);
    EXPECT_FALSE(phone->CountdownLabel()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Usable(phone->SendCodeButton()));
}

TEST_F(LoginScreensTest, TheServerButtonsOpenTheSwitchWhichMovesTheLoginToAnotherServer) {
    Serve();
    LinkServer::Accounts second;
    // The second server needs the same salt as the settings, but no web service, because a guest
    // signs in over the link alone.
    second.salt = SALT;
    LinkServer other("normal", second);
    ASSERT_GT(other.Port(), 0);
    StartLogin();
    ASSERT_TRUE(StepUntil(Connected, 5));

    Tap(LoginView()->ServerListButton());
    StepSeconds(0.5f);
    EXPECT_TRUE(LoginScreens()->IsShow(Vudura::ServerSwitchViews::NETWORK_SITE_VIEW));
    // Taps go to screen positions, so a view left open could catch the one meant for the next
    // button.
    Vudura::VelmarFacade::Ins().SendNotification("HIDE_LG_NetWorkSite_VIEW");
    StepSeconds(0.5f);

    Tap(LoginView()->ServerButton());
    StepSeconds(0.5f);
    ASSERT_TRUE(LoginScreens()->IsShow(Vudura::ServerSwitchViews::IPSWITCHER_VIEW));
    auto switcher = std::dynamic_pointer_cast<Vudura::IpSwitcherUIView>(
        LoginScreens()->GetUIView(Vudura::ServerSwitchViews::IPSWITCHER_VIEW));
    ASSERT_TRUE(switcher);
    TypeInto(switcher->IpInput(0), "127.0.0.1");
    TypeInto(switcher->PortInput(0), std::to_string(other.Port()));
    Tap(switcher->SwitchButton(0)->gameObject());
    StepSeconds(0.5f);
    EXPECT_FALSE(LoginScreens()->IsShow(Vudura::ServerSwitchViews::IPSWITCHER_VIEW));
    // Being connected is not enough, as the old link may still be up; the port shows that the
    // login data now names the other server.
    ASSERT_TRUE(StepUntil([&] { return Connected() && Vudura::AppBaseDataVO::Ins().LoginPort == other.Port(); }, 5));

    Tap(LoginView()->GuestButton());
    ASSERT_TRUE(StepUntil(HallShown));
    EXPECT_TRUE(other.NextLine("LOGIN ", 0.0)) << "the guest signed in on the server switched to";
    // The first server must have seen no login, which rules out a sign-in over the old link.
    EXPECT_FALSE(server->NextLine("LOGIN ", 0.0));
}

TEST_F(LoginScreensTest, AStoredServerTheSwitchWouldRefuseIsIgnoredWithALogLine) {
    struct Case {
        const char* ip;
        int port;
        const char* logged;
    };
    // Each row has one bad half: an address part above 255, a host name instead of an address, a
    // port above 65535, and port 0.
    const Case cases[] = {{"999.1.1.1", 7001, "stored login address"},
                          {"login.example.net", 7001, "stored login address"},
                          {"10.0.0.9", 70000, "stored login port"},
                          {"10.0.0.9", 0, "stored login port"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ip) + ":" + std::to_string(c.port));
        engine::PlayerPrefs::SetString(Vudura::AppBaseDataVO::LOGIN_IP_KEY, c.ip);
        engine::PlayerPrefs::SetInt(Vudura::AppBaseDataVO::LOGIN_PORT_KEY, c.port);
        // A new capture for each row, so a warning from an earlier row cannot satisfy this one.
        engine::ScopedLogCapture log;
        Vudura::AppBaseDataVO data;
        data.ApplyDefaultLoginIp("10.0.0.1");
        // As just one half is bad in each row, the expected log text also tells which half it is.
        const bool goodIp = std::string(c.logged) != "stored login address";
        EXPECT_EQ(data.LoginIp, goodIp ? c.ip : "10.0.0.1");
        EXPECT_EQ(data.LoginPort, goodIp ? Vudura::AppBaseDataVO::DEFAULT_LOGIN_PORT : c.port);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged));
    }
}

}  // namespace
