/*
 * Posts account forms through WWWLoaderHelper and the real curl transport to a LinkServer on this
 * machine, and checks which of three ends a post reaches: the success callback, the failure
 * callback or a tip. A form is encoded, encrypted with the public key and sent; the reply is
 * decrypted, parsed as JSON and read into the payload type. SetUp gives the client the keys that
 * Service gives the server, so both must agree. Replies are handled inside engine frames, so a
 * test must run frames to see an outcome.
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
#include "framework/mvc/VelmarFacade.h"
#include "framework/mvc/VelmarMediator.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/VoInterfaceData.h"
#include "framework/res/WWWForm.h"
#include "framework/res/WWWLoaderHelper.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/util/ToolMgrBehaviour.h"
#include "support/AccountKeys.h"
#include "support/ContentServer.h"
#include "support/LinkServer.h"
#include "support/TempDir.h"

using namespace Vudura;
using testsupport::LinkServer;

namespace {

// Signs the form in CodeForm and is handed to the service to check it; a form signed with another
// key is answered with a failure code.
constexpr const char* SKEY = "s1gnK3y";
// Set on both sides, as the client's SPassWords and the service's desKey, so that the client can
// decrypt the replies.
constexpr const char* DES_KEY = "r3plyK3y";

// An empty component, there to give SimpleRoutineMgr a behaviour to work with.
class Host : public engine::Component {};

// Records the text of each tip notification it receives. One without a body is kept as an empty
// string, so it still counts.
class TipListener : public VelmarMediator {
public:
    TipListener() : VelmarMediator("TipListener") {}
    std::vector<std::string> tips;

protected:
    void OnLocalRegister() override {
        const std::string name = UIViewDisplayNotificationConstants::SHOW_TIPS_VIEW;
        RegNotifyHandler(name, NotifyHandler(this, name, [this](const Body* body) {
                             tips.push_back(body ? body->ValueString() : std::string());
                         }));
    }
};

// A payload the service never sends: reading it from {} must fail.
struct Expiry {
    int expires = 0;
};
// at() throws when the member is absent, and get<int>() when it is not a number. The post has to
// turn that exception into a failure call.
void from_json(const nlohmann::json& j, Expiry& e) { e.expires = j.at("expires").get<int>(); }

// What the callbacks of one post saw.
struct Outcome {
    int successes = 0;
    std::vector<std::string> failures;
    // Stays false when a reply ends as a tip, since neither callback runs then; such a test must
    // wait for the tip instead.
    bool Answered() const { return successes + static_cast<int>(failures.size()) > 0; }
};

class AccountPostTest : public ::testing::Test {
protected:
    // The key pair is made once and shared by the suite. The folder must exist before the keys are
    // written to it, so it is created first and deleted last.
    static void SetUpTestSuite() {
        keyDir = new testsupport::TempDir("account_post_keys");
        keys = new testsupport::AccountKeys(keyDir->Dir());
    }
    static void TearDownTestSuite() {
        delete keys;
        delete keyDir;
    }

    void SetUp() override {
        // A fatal failure here skips the test body, so no test runs without a key.
        ASSERT_TRUE(keys->Made()) << "openssl could not make a key";
        engine::PlayerPrefs::UseInMemory();
        // Comes before the singletons are given their host, keys and mediator, so that each test
        // configures fresh ones.
        SingletonRegistry::ResetAllForTesting();
        SimpleRoutineMgr::Ins().SetBehaviour(engine::GameObject::Create("RoutineHost")->AddComponent<Host>());
        AppBaseDataVO::Ins().SPublicKey = keys->PublicJava();
        AppBaseDataVO::Ins().SPassWords = DES_KEY;
        tips = std::make_shared<TipListener>();
        VelmarFacade::Ins().RegisterMediator(tips);
        engine::WebRequest::SetHttpTransport(std::make_unique<engine::CurlTransport>());
    }
    void TearDown() override {
        engine::WebRequest::SetHttpTransport(nullptr);
        SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::Close();
    }

    // An account service that accepts what SetUp configured: it holds the private half of the
    // client's public key and the same two shared keys. httpMode selects how it answers, properly
    // or with a chosen fault.
    static LinkServer::Accounts Service(const std::string& httpMode) {
        LinkServer::Accounts a;
        a.http = true;
        a.rsaKeyFile = keys->PrivatePem();
        a.skey = SKEY;
        a.desKey = DES_KEY;
        a.httpMode = httpMode;
        return a;
    }
    static std::string Url(const LinkServer& server) {
        return "http://127.0.0.1:" + std::to_string(server.HttpPort()) + "/api/getVerifyCode";
    }
    // The sign is an MD5 over the time and the key. With a fixed time, a second call gives the
    // same sign, which lets a test look for it in the log. That test takes it as field 1, so the
    // order time, sign, phone matters.
    static WWWForm CodeForm(const std::string& phone, const std::string& signKey = SKEY) {
        const std::string time = "1700000000123";
        WWWForm form;
        form.AddField("time", time);
        form.AddField("sign", ToolMgrBehaviour::MD5Encrypt32("time=" + time + "&key=" + signKey));
        form.AddField("phone", phone);
        return form;
    }

    // The callbacks hold outcome by reference, so it must stay alive until they have run. T is the
    // type the reply's payload is read into.
    template <typename T = VoEmpty>
    void Post(const std::string& url, const WWWForm& form, Outcome& outcome) {
        WWWLoaderHelper::PostEnumerator<T>(
            url, form, [&outcome](const T&) { ++outcome.successes; },
            [&outcome](const std::string& reason) { outcome.failures.push_back(reason); });
    }
    // Real-time frames, so the transport's thread keeps up; then a few more to catch a second call.
    void RunUntil(const std::function<bool()>& done, float seconds = 10.f) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        // Running out of time is not reported here; the loop just ends and the caller's own
        // expectations fail.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        engine.StepFrames(5, 1.0f / 60.0f);
    }

    static testsupport::TempDir* keyDir;
    static testsupport::AccountKeys* keys;
    engine::Engine engine;
    std::shared_ptr<TipListener> tips;
};

testsupport::TempDir* AccountPostTest::keyDir = nullptr;
testsupport::AccountKeys* AccountPostTest::keys = nullptr;

// A space becomes "+", so a real plus must become %2B to be told apart from it. Other text is
// escaped byte by byte in UTF-8: each of the two Chinese characters takes three bytes, hence six
// escapes. A field with an empty value keeps its name and "=".
TEST(WWWFormTest, FieldsKeepTheirOrderAndEscapeWhatTheFormEncodingReserves) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> fields;
        std::string encoded;
    };
    const Case cases[] = {
        {{{"time", "1"}, {"sign", "AB"}, {"phone", "13800138000"}}, "time=1&sign=AB&phone=13800138000"},
        {{{"phone", "1"}, {"time", "2"}}, "phone=1&time=2"},
        {{{"a b", "x+y&z=w%"}}, "a+b=x%2By%26z%3Dw%25"},
        {{{"name", "游客"}}, "name=%E6%B8%B8%E5%AE%A2"},
        {{{"keep", "Az09*-._"}, {"empty", ""}}, "keep=Az09*-._&empty="},
        {{}, ""},
    };
    for (const Case& c : cases) {
        WWWForm form;
        for (const auto& [name, value] : c.fields) form.AddField(name, value);
        EXPECT_EQ(form.Encode(), c.encoded);
    }
}

TEST_F(AccountPostTest, ASignedRequestIsDecryptedByTheServiceWhichIssuesACodeAndAnswersSuccess) {
    LinkServer server("normal", Service("normal"));
    ASSERT_GT(server.HttpPort(), 0);
    engine::ScopedLogCapture log;
    // Characters the form encoding reserves must reach the service as they were.
    const std::string phone = "138+&=%游";
    Outcome outcome;
    Post(Url(server), CodeForm(phone), outcome);
    RunUntil([&] { return outcome.Answered(); });
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_TRUE(tips->tips.empty());
    // The code is looked up by the phone number the service read, so a character damaged on the
    // way would leave nothing to find.
    const std::optional<std::string> code = server.NextCode(phone);
    ASSERT_TRUE(code.has_value()) << "the service did not read the form";
    // Neither the issued code nor the form's sign may show up in a log line.
    for (const auto& [level, line] : log.Lines()) {
        EXPECT_EQ(line.find(*code), std::string::npos) << line;
        EXPECT_EQ(line.find(CodeForm(phone).Fields()[1].second), std::string::npos) << line;
    }

    // The same reply read into a payload it does not hold fails the caller instead of the frame loop.
    Outcome typed;
    Post<Expiry>(Url(server), CodeForm("13800138000"), typed);
    RunUntil([&] { return typed.Answered(); });
    EXPECT_EQ(typed.successes, 0);
    ASSERT_EQ(typed.failures.size(), 1u);
    EXPECT_NE(typed.failures[0].find("ret_data"), std::string::npos) << typed.failures[0];
}

TEST_F(AccountPostTest, AFailureCodeShowsItsMessageAsATipAndCallsNothing) {
    struct Case {
        const char* mode;
        std::string signKey;
        std::string tip;
        bool codeIssued;
    };
    // In the first case the service issues a code and still answers with a failure; in the second
    // it turns the form down before issuing one. The client shows a tip for both.
    const Case cases[] = {
        {"retcode3", SKEY, "服务维护中", true},
        {"normal", "not-the-key", "签名错误", false},
    };
    for (const Case& c : cases) {
        // The listener is shared by the cases, so the tip of the previous one has to go.
        tips->tips.clear();
        LinkServer server("normal", Service(c.mode));
        ASSERT_GT(server.HttpPort(), 0) << c.mode;
        Outcome outcome;
        Post(Url(server), CodeForm("13800138000", c.signKey), outcome);
        // Waits for the tip, because a failure code calls neither callback and Answered() would
        // stay false until the time ran out.
        RunUntil([&] { return !tips->tips.empty(); });
        EXPECT_EQ(tips->tips, std::vector<std::string>{c.tip}) << c.mode;
        EXPECT_FALSE(outcome.Answered()) << c.mode;
        // The smaller limit is for the case where no code is expected, so that checking for its
        // absence does not hold up the test.
        EXPECT_EQ(server.NextCode("13800138000", c.codeIssued ? 5.0 : 0.3).has_value(), c.codeIssued) << c.mode;
    }
}

TEST_F(AccountPostTest, GarbledRepliesAndTransportErrorsCallTheFailureOnceWithAReason) {
    struct Case {
        const char* mode;  // nullptr: nobody listens
        const char* reason;
    };
    const Case cases[] = {
        {"badb64", "hex"},
        {"badpad", "decrypt"},
        {"notjson", "not JSON"},
        {"status500", "500"},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        // mode may be null, and a null pointer cannot be made into a std::string.
        const std::string label = c.mode ? c.mode : "unreachable";
        std::unique_ptr<LinkServer> server;
        std::string url = "http://127.0.0.1:" + std::to_string(ContentServer::FreePort()) + "/api/x";
        if (c.mode) {
            server = std::make_unique<LinkServer>("normal", Service(c.mode));
            ASSERT_GT(server->HttpPort(), 0) << label;
            url = Url(*server);
        }
        engine::ScopedLogCapture log;
        Outcome outcome;
        // Covers the frames as well as the post, because the reply is decoded while the engine
        // steps and an exception would come out there.
        EXPECT_NO_THROW({
            Post(url, CodeForm("13800138000"), outcome);
            RunUntil([&] { return outcome.Answered(); });
        }) << label;
        EXPECT_EQ(outcome.successes, 0) << label;
        ASSERT_EQ(outcome.failures.size(), 1u) << label;
        EXPECT_FALSE(outcome.failures[0].empty()) << label;
        EXPECT_NE(outcome.failures[0].find(c.reason), std::string::npos) << label << ": " << outcome.failures[0];
        // Tips are for failure codes sent by the service; a reply that cannot be read goes to the
        // failure callback alone.
        EXPECT_TRUE(tips->tips.empty()) << label;
        // These two cases fail at the HTTP level and are logged with their URL. The notjson reply
        // does arrive and is decrypted, so its plain text is what gets logged.
        if (!c.mode || std::string(c.mode) == "status500") {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, url + "   HTTP 服务器连接失败:")) << label;
        }
        if (c.mode && std::string(c.mode) == "notjson") {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sJson :this is not json")) << label;
        }
    }
}

TEST_F(AccountPostTest, AFormThatCannotBeEncryptedFailsOnALaterFrame) {
    struct Case {
        std::string publicKey;
        std::string phone;
    };
    // The first case fails on the key itself. In the second the key is good, but the 300 digits of
    // the phone alone exceed the limit.
    const Case cases[] = {
        {"not a key", "13800138000"},
        // A 2048-bit key takes 245 bytes in one block; this form is longer.
        {keys->PublicJava(), std::string(300, '1')},
    };
    for (const Case& c : cases) {
        // Stays replaced until the next SetUp puts the suite's key back.
        AppBaseDataVO::Ins().SPublicKey = c.publicKey;
        Outcome outcome;
        Post("http://127.0.0.1:9/api/getVerifyCode", CodeForm(c.phone), outcome);
        // The failure is already certain when Post is called, but it must wait for a frame, so
        // that callers see one order of events whether a post fails early or late.
        EXPECT_FALSE(outcome.Answered()) << "a caller starts its countdown after the call";
        RunUntil([&] { return outcome.Answered(); });
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_NE(outcome.failures[0].find("encrypt"), std::string::npos) << outcome.failures[0];
        EXPECT_EQ(outcome.successes, 0);
    }
}

}  // namespace
