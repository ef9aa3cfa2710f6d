#pragma once

#include <chrono>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/i18n/I18n.h"
#include "engine/input/KeyCode.h"
#include "engine/input/InputInjector.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/net/GameNetMgr.h"
#include "framework/net/TcpConnection.h"
#include "framework/net/login/LoginRequests.h"
#include "framework/net/login/LoginUIView.h"
#include "framework/net/login/PhoneLoginUIView.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/UIViewIDConstants.h"
#include "framework/ui/overlays/TipBehaviour.h"
#include "framework/ui/overlays/TipsMgr.h"
#include "game/startup/LoginUIMgrBehaviour.h"
#include "game/startup/StartupSettings.h"
#include "startup_fixture.h"
#include "support/AccountKeys.h"
#include "support/LinkServer.h"

// The login scene as `cubepairs --login --server 127.0.0.1:PORT` loads it, against the reference
// server (link, login commands and account web service), driven by taps and typing. The texts
// are checked in English, through the build's catalogue.
class LoginFlowTest : public StartupTest {
protected:
    static constexpr const char* SALT = "qwertyu1234";
    static constexpr const char* SKEY = "s1gnK3y";
    static constexpr const char* DES_KEY = "r3plyK3y";
    static constexpr const char* PHONE = "13800138000";
    using Ids = Vudura::UIViewIDConstants;

    static void SetUpTestSuite() {
        keyDir = new testsupport::TempDir("login_flow_keys");
        keys = new testsupport::AccountKeys(keyDir->Dir());
    }
    static void TearDownTestSuite() {
        delete keys;
        delete keyDir;
    }

    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(keys->Made()) << "openssl could not make a key";
        ASSERT_TRUE(engine::I18n::UseLanguage("en"));
        engine::WebRequest::SetHttpTransport(std::make_unique<engine::CurlTransport>());
        heard = std::make_shared<NotificationProbe>(std::vector<std::string>{"LOGINGSUCCESS"});
    }
    void TearDown() override {
        StartupTest::TearDown();
        // The link's socket threads end before the server that answers them goes.
        if (Vudura::GameNetMgr* net = Vudura::GameNetMgr::Ins()) net->Disconnect();
        game::StartupSettings::SetServerFromCommandLine("", 0);
        engine::WebRequest::SetHttpTransport(nullptr);
        engine::I18n::Reset();
        server.reset();
    }

    // The reference server with the account service; `mode` is the link's.
    void Serve(const std::string& mode = "normal", const std::string& httpMode = "normal",
               std::vector<std::string> accounts = {}) {
        testsupport::LinkServer::Accounts a;
        a.salt = SALT;
        a.accounts = std::move(accounts);
        a.http = true;
        a.rsaKeyFile = keys->PrivatePem();
        a.skey = SKEY;
        a.desKey = DES_KEY;
        a.httpMode = httpMode;
        server = std::make_unique<testsupport::LinkServer>(mode, a);
        ASSERT_GT(server->Port(), 0);
        ASSERT_GT(server->HttpPort(), 0);
    }

    // Settings of a deployment pointed at the reference server, --server as the command line
    // gives it, and the login scene loaded as --login does.
    void StartLogin(const std::string& extraSettings = "") {
        WriteInstallSettings("{\"SSvrKey\": \"" + std::string(testsupport::LinkServer::KEY) + "\", \"SLoginSalt\": \"" +
                             SALT + "\", \"SKey\": \"" + SKEY + "\", \"SPassWords\": \"" + DES_KEY +
                             "\", \"SPublicKey\": \"" + keys->PublicJava() + "\", \"SzInterfaceUrl\": \"http://127.0.0.1:" +
                             std::to_string(server->HttpPort()) + "/api/\"" + extraSettings + "}");
        game::StartupSettings::SetServerFromCommandLine("127.0.0.1", server->Port());
        ASSERT_TRUE(game::Startup::RunLogin());
        engine.Step(FRAME);
        Vudura::VelmarFacade::Ins().RegisterMediator(heard);
        ASSERT_TRUE(LoginView() && PhoneView()) << "the login scene shows its screens";
    }

    // Frames of game time, each also giving the socket threads and the web requests a moment of
    // real time; true once `done` holds.
    // Generous: a sanitizer build on a busy machine may take many frames to load a scene.
    bool StepUntil(const std::function<bool()>& done, float gameSeconds = 30.0f) {
        const float end = engine::Time::time() + gameSeconds;
        while (engine::Time::time() < end) {
            engine.Step(FRAME);
            if (done && done()) return true;
            std::this_thread::sleep_for(std::chrono::duration<float>(FRAME));
        }
        return false;
    }

    static game::LoginUIMgrBehaviour* LoginManager() {
        engine::GameObject* init = engine::GameObject::Find(std::string("LoginInit"));
        return init ? init->GetComponent<game::LoginUIMgrBehaviour>() : nullptr;
    }
    static Vudura::UIMgr* LoginScreens() {
        game::LoginUIMgrBehaviour* manager = LoginManager();
        return manager ? manager->UIMgrObj() : nullptr;
    }
    static std::shared_ptr<Vudura::LoginUIView> LoginView() {
        Vudura::UIMgr* screens = LoginScreens();
        return screens ? std::dynamic_pointer_cast<Vudura::LoginUIView>(screens->GetUIView(Ids::LOGIN_VIEW)) : nullptr;
    }
    static std::shared_ptr<Vudura::PhoneLoginUIView> PhoneView() {
        Vudura::UIMgr* screens = LoginScreens();
        return screens ? std::dynamic_pointer_cast<Vudura::PhoneLoginUIView>(screens->GetUIView(Ids::PHONE_LOGIN_VIEW))
                       : nullptr;
    }
    static bool HallShown() {
        Vudura::UIMgr* screens = game::Startup::Screens();
        return screens && screens->IsShow(Ids::GAME_HALL_VIEW);
    }
    static bool Busy() {
        Vudura::UIMgr* screens = LoginScreens();
        return screens && screens->IsShow(Ids::CHRYSANTHEMUM_VIEW);
    }
    static bool Connected() { return Vudura::TcpConnection::GetNetState() == Vudura::NetState::Connected; }

    void Tap(engine::GameObject* control) {
        ASSERT_TRUE(control);
        ASSERT_TRUE(control->activeInHierarchy()) << control->GetName() << " is not on screen";
        const engine::ScreenRect r = engine::RectTransform::Of(control)->GetScreenRect();
        engine::InputInjector::Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        engine.StepFrames(3, FRAME);
    }
    // Press into the field, type, and press Enter (which ends the input, as leaving it does).
    void TypeInto(engine::InputField* field, const std::string& text) {
        ASSERT_TRUE(field);
        field->SetText("");
        Tap(field->gameObject());
        ASSERT_TRUE(field->isFocused());
        engine::InputInjector::Text(text);
        engine.StepFrames(1, FRAME);
        engine::InputInjector::KeyDown(engine::KeyCode::Return);
        engine.StepFrames(1, FRAME);
        engine::InputInjector::KeyUp(engine::KeyCode::Return);
        engine.StepFrames(1, FRAME);
    }
    // The phone screen, opened from the login screen's button and scaled up.
    void OpenPhoneLogin() {
        Tap(LoginView()->PhoneButton());
        StepSeconds(0.5f);
        ASSERT_TRUE(LoginScreens()->IsShow(Ids::PHONE_LOGIN_VIEW));
    }
    std::vector<std::string> Toasts() const {
        std::vector<std::string> texts;
        for (const auto& tip : Vudura::TipsMgr::Ins().Showing())
            if (tip.Get() && tip.Get()->text()) texts.push_back(tip.Get()->text()->text());
        return texts;
    }
    bool Toasted(const std::string& text) const {
        const std::vector<std::string> texts = Toasts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    static inline testsupport::TempDir* keyDir = nullptr;
    static inline testsupport::AccountKeys* keys = nullptr;
    std::unique_ptr<testsupport::LinkServer> server;
    std::shared_ptr<NotificationProbe> heard;
};
