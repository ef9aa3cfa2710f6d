/*
 * Drives the SMS verification call through the SDK manager over real HTTP against a local link
 * server. The fixture installs the SDK and the curl transport, then points the shared settings at
 * the server's port. Send makes the call and steps the engine until the handler has heard an
 * answer. The tests then compare three views of one call: what the handler heard, which line the
 * server reported and what reached the log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "framework/messaging/Singleton.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/sdk/DefaultSdk.h"
#include "framework/sdk/SdkMgr.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "support/ContentServer.h"
#include "support/LinkServer.h"

using namespace Vudura;
using testsupport::LinkServer;

namespace {

constexpr const char* SMS_KEY = "sms-4ccount-k3y";
constexpr const char* PHONE = "13800138000";
constexpr const char* CODE = "604172";

class Host : public engine::Component {};

struct Heard {
    bool ok;
    std::string detail;
};

class SmsVerificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::UseInMemory();
        // The reset comes before anything is set on a singleton, so a test does not start with
        // settings or an SDK from the one before.
        SingletonRegistry::ResetAllForTesting();
        SimpleRoutineMgr::Ins().SetBehaviour(engine::GameObject::Create("RoutineHost")->AddComponent<Host>());
        SdkMgr::Ins().SetSdk(std::make_unique<DefaultSdk>());
        engine::WebRequest::SetHttpTransport(std::make_unique<engine::CurlTransport>());
        LinkServer::Accounts accounts;
        accounts.http = true;
        accounts.smsKey = SMS_KEY;
        server = std::make_unique<LinkServer>("normal", accounts);
        // Port 0 means there is no HTTP listener. The fatal assertion leaves SetUp here, and gtest
        // then skips the test body.
        ASSERT_GT(server->HttpPort(), 0);
        AppBaseDataVO& settings = AppBaseDataVO::Ins();
        settings.SmsUrl = "http://127.0.0.1:" + std::to_string(server->HttpPort()) + "/api/sms/send";
        settings.SmsKey = SMS_KEY;
        settings.SmsTemplate = "SMS_0042";
    }
    void TearDown() override {
        server.reset();
        engine::WebRequest::SetHttpTransport(nullptr);
        SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::Close();
    }

    std::vector<Heard> Send(const std::string& phone = PHONE, const std::string& code = CODE) {
        std::vector<Heard> heard;
        SdkMgr::Ins().SmsVerification(phone, code, [&heard](bool ok, const std::string& detail) {
            heard.push_back({ok, detail});
        });
        // The lambda holds a reference to the local vector, and a call made inside SmsVerification
        // itself would already have filled it here.
        EXPECT_TRUE(heard.empty()) << "the handler hears on a later frame";
        // The limit is wall-clock time because the answer comes over a real socket, whatever the
        // game time says. After ten seconds without one, the vector stays empty and the callers'
        // size check fails.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (heard.empty() && std::chrono::steady_clock::now() < deadline) {
            engine.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A few more frames give a second, unwanted call of the handler the chance to show up as a
        // second entry.
        engine.StepFrames(5, 1.0f / 60.0f);
        return heard;
    }

    engine::Engine engine;
    std::unique_ptr<LinkServer> server;
};

TEST_F(SmsVerificationTest, TheServiceSendsTheTemplatedCodeToTheNumberAndTheHandlerHearsOk) {
    engine::ScopedLogCapture log;
    const std::vector<Heard> heard = Send();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].ok) << heard[0].detail;
    EXPECT_EQ(heard[0].detail, "ok");
    EXPECT_EQ(server->NextLine("SMS "), std::string("SMS ") + PHONE + " " + CODE + " SMS_0042");
    EXPECT_FALSE(log.Contains(CODE));
    EXPECT_FALSE(log.Contains(SMS_KEY));
    EXPECT_FALSE(log.Contains(PHONE));
    // The number may be logged only in masked form: of its eleven digits the first seven become
    // stars and the last four stay.
    EXPECT_TRUE(log.Contains("*******8000"));
}

TEST_F(SmsVerificationTest, EveryWayItCanFailIsReportedOnceAndNeverLogsTheCodeOrTheKey) {
    struct Case {
        const char* label;
        std::function<void(AppBaseDataVO&)> set;
        std::string phone;
        const char* detail;  // a part of what the handler hears
    };
    const std::string unreachable =
        "http://127.0.0.1:" + std::to_string(ContentServer::FreePort()) + "/api/sms/send";
    const Case cases[] = {
        {"a key the service does not know", [](AppBaseDataVO& s) { s.SmsKey = "someone-else"; }, PHONE, "refused"},
        {"nobody listening", [&](AppBaseDataVO& s) { s.SmsUrl = unreachable; }, PHONE, ""},
        {"an address that refuses the post", [&](AppBaseDataVO& s) { s.SmsUrl = "http://127.0.0.1:" + std::to_string(server->HttpPort()) + "/api/getVerifyCode"; },
         PHONE, "HTTP status"},
        {"no service set up", [](AppBaseDataVO& s) { s.SmsUrl.clear(); }, PHONE, "set up"},
        {"no number", [](AppBaseDataVO&) {}, "", "needed"},
    };
    for (const Case& c : cases) {
        // The settings are shared by all cases, so the address and key that an earlier case
        // changed are put back before this case makes its own change.
        AppBaseDataVO& settings = AppBaseDataVO::Ins();
        settings.SmsUrl = "http://127.0.0.1:" + std::to_string(server->HttpPort()) + "/api/sms/send";
        settings.SmsKey = SMS_KEY;
        c.set(settings);
        engine::ScopedLogCapture log;
        const std::vector<Heard> heard = Send(c.phone);
        // Fatal, because the checks below read the first entry, which a silent failure would not
        // have provided.
        ASSERT_EQ(heard.size(), 1u) << c.label;
        EXPECT_FALSE(heard[0].ok) << c.label;
        EXPECT_NE(heard[0].detail.find(c.detail), std::string::npos) << c.label << ": " << heard[0].detail;
        EXPECT_FALSE(log.Contains(CODE)) << c.label;
        EXPECT_FALSE(log.Contains(SMS_KEY)) << c.label;
    }
    // Asked once after all cases, with a short wait, so a message sent by any of them would be
    // found here.
    EXPECT_FALSE(server->NextLine("SMS ", 0.3).has_value()) << "nothing was sent";
}

}  // namespace
