/*
 * Draws the login screen and the phone login in a real window, once per language, and checks their
 * layout, colours, labels and countdown. SetUp builds an engine, a UI manager and both views; a
 * test then sends show notifications through the facade, steps frames until the screens are up,
 * and reads screen rects or pixels. Pixel checks work on the last picture taken by Capture, so a
 * test must call it first and call it again after the screen changes. Network requests land in a
 * list the tests can read and are left unanswered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/i18n/I18n.h"
#include "engine/input/InputInjector.h"
#include "engine/net/HttpTransport.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/SdlBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "framework/messaging/Singleton.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/login/LoginUIMediator.h"
#include "framework/net/login/LoginUIView.h"
#include "framework/net/login/PhoneLoginUIMediator.h"
#include "framework/net/login/PhoneLoginUIView.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/UIViewIDConstants.h"
#include "support/AccountKeys.h"
#include "support/HiddenWindow.h"
#include "support/TempDir.h"
#include "support/UiSceneFixture.h"

namespace {

using namespace Vudura;
using Notes = UIViewDisplayNotificationConstants;

// A fixed step of one frame at 60 per second, so the time a test passes does not depend on how
// fast the machine draws.
constexpr float DT = 1.0f / 60.0f;

// Keeps every request unanswered, so the code request stays out and its countdown runs for as
// long as the test looks at it.
class HeldTransport final : public engine::HttpTransport {
public:
    // The list is borrowed from the fixture and must outlive this transport; TearDown takes the
    // transport out while the list still exists.
    explicit HeldTransport(std::vector<Request>* sent) : m_sent(sent) {}
    // Wraps the address in a Request and goes through Send, so both ways of asking end up in the
    // same record.
    void Get(const std::string& url, Done done) override {
        Request request;
        request.url = url;
        Send(std::move(request), std::move(done));
    }
    void Send(Request request, Done done) override {
        m_sent->push_back(std::move(request));
        // Kept but not called. Holding the callback, rather than dropping it, also keeps alive
        // whatever it captured while the request counts as running.
        m_held.push_back(std::move(done));
    }

private:
    std::vector<Request>* m_sent;
    std::vector<Done> m_held;
};

// The login screen and the phone login over it, drawn in a real window in English and in
// Chinese. Pictures go to $LOGIN_CAPTURE_DIR when it is set, for a look by eye.
class LoginScreensRenderTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        // Made once and shared by the tests of both languages, since making a key means running
        // openssl. SetUp checks Made() before using it.
        keyDir = new testsupport::TempDir("login_screens_keys");
        keys = new testsupport::AccountKeys(keyDir->Dir());
    }
    static void TearDownTestSuite() {
        // The keys go before the folder they were made in.
        delete keys;
        delete keyDir;
    }

    void SetUp() override {
        // Skipped before anything is built, so a machine without a display reports a skip; a
        // display that cannot open the window fails further down instead.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
        ASSERT_TRUE(keys->Made()) << "openssl could not make a key";
        // Cleared at both ends of a test, so state left in this process by an earlier test does
        // not reach this one.
        SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::UseInMemory();
        ASSERT_TRUE(engine::I18n::UseLanguage(GetParam()));
        auto backend = testsupport::OpenHiddenWindow(540, 960);
        ASSERT_NE(backend, nullptr) << "a display is set but no GL 3.3 window opened";
        engine::EngineConfig config;
        config.backend = std::move(backend);
        engine = std::make_unique<engine::Engine>(std::move(config));
        engine::RegisterUiComponents();
        engine->GetService<engine::Resources>().SetRoot(uitest::ASSETS);
        // In place before the views exist, so that no request of theirs can reach the network.
        engine::WebRequest::SetHttpTransport(std::make_unique<HeldTransport>(&sent));
        engine::GameObject* main = engine::GameObject::Create("Main");
        Layer("Canvas3", main, 3);
        AppBaseDataVO& data = AppBaseDataVO::Ins();
        // The test panel keeps the automatic login's timer from starting; nothing is stored anyway.
        data.IsOpenTestPanel = true;
        data.SPublicKey = keys->PublicJava();
        data.SKey = "s1gnK3y";
        data.VoGameConfig.gameConfig.SzInterfaceUrl = "http://127.0.0.1:9/api/";
        // Account off, guest and phone on. The two picture tests count on this: one expects the
        // account button to be hidden.
        SetButtons(0, 1, 1);
        uitest::TestUIMgrBehaviour::Hooks hooks;
        hooks.initUIViews = [](uitest::TestUIMgrBehaviour& m) {
            m.RegUIView<LoginUIView>(UIViewIDConstants::LOGIN_VIEW, LoginUIView::TEMPLATE, m._Canvas3(), false, true);
            m.RegUIView<PhoneLoginUIView>(UIViewIDConstants::PHONE_LOGIN_VIEW, PhoneLoginUIView::TEMPLATE, m._Canvas3(),
                                          false, true);
        };
        hooks.regMediators = [](uitest::TestUIMgrBehaviour& m) {
            m.RegMediator<LoginUIMediator>(UIViewIDConstants::LOGIN_VIEW);
            m.RegMediator<PhoneLoginUIMediator>(UIViewIDConstants::PHONE_LOGIN_VIEW);
        };
        // The hooks are moved into the component, so they must be complete by now. The scene owns
        // the component; manager is a plain pointer to it.
        manager = engine::GameObject::Create("UIMgr")->AddComponent<uitest::TestUIMgrBehaviour>(std::move(hooks));
        // The code request is a timed sequence; it needs a host to run on.
        SimpleRoutineMgr::Ins().SetBehaviour(manager);
        // One frame runs before the test body, which looks up its view at once through Login() or
        // Phone().
        engine->Step(DT);
    }
    // GoogleTest calls this even when SetUp skipped or failed partway, so it does not touch the
    // engine or manager members, which may still be null.
    void TearDown() override {
        SimpleRoutineMgr::Ins().StopAllRoutines();
        // The host lives in the engine's scene, and the engine is destroyed later with the
        // fixture's members, so the routine manager has to let go of it here.
        SimpleRoutineMgr::Ins().SetBehaviour(nullptr);
        SingletonRegistry::ResetAllForTesting();
        engine::WebRequest::SetHttpTransport(nullptr);
        engine::I18n::Reset();
        engine::PlayerPrefs::Close();
    }

    static engine::GameObject* Layer(const char* name, engine::GameObject* parent, int order) {
        engine::GameObject* layer = engine::GameObject::Create(name, parent);
        layer->AddComponent<engine::CanvasScaler>()->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
        layer->AddComponent<engine::Canvas>()->SetSortingOrder(order);
        return layer;
    }
    // Each flag is 1 to offer that way in and 0 to hide it. Set them before sending the show
    // notification.
    static void SetButtons(int account, int guest, int phone) {
        VoLoginData& config = AppBaseDataVO::Ins().VoGameConfig.gameConfig;
        config.nIsOpenWeiXin = account;
        config.nIsOpenYouKe = guest;
        config.nIsOpenShouJi = phone;
    }

    // Gives null when the view is missing or of another type, so callers assert on it first.
    // Phone() does the same.
    std::shared_ptr<LoginUIView> Login() const {
        return std::dynamic_pointer_cast<LoginUIView>(manager->UIMgrObj()->GetUIView(UIViewIDConstants::LOGIN_VIEW));
    }
    std::shared_ptr<PhoneLoginUIView> Phone() const {
        return std::dynamic_pointer_cast<PhoneLoginUIView>(
            manager->UIMgrObj()->GetUIView(UIViewIDConstants::PHONE_LOGIN_VIEW));
    }

    // Reads the current picture into pixels, width and height, which At, Face and InkIn then use.
    // A failed assertion in here leaves this function but not the calling test.
    void Capture(const std::string& name) {
        ASSERT_TRUE(engine->GetService<engine::Renderer>().CaptureRgba(pixels, width, height));
        if (const char* dir = std::getenv("LOGIN_CAPTURE_DIR")) {
            bool done = false;
            engine->GetService<engine::Renderer>().RequestCapture(std::string(dir) + "/" + name + ".png",
                                                                   [&](bool) { done = true; });
            // The file is written while a frame is drawn, so one more step is needed. It also has
            // to happen before returning, because the callback writes to the local done.
            engine->Step(DT);
            EXPECT_TRUE(done);
        }
    }
    // Screen points count up from the foot and picture rows down from the top, hence the flip: in
    // a picture 960 high, y = 0 reads row 959 and y = 959 reads row 0. Points outside are pulled
    // to the nearest edge pixel. Without a picture width and height are 0 and the clamp has no
    // valid range, so Capture must have succeeded.
    glm::vec3 At(glm::vec2 p) const {
        const int x = std::clamp(int(p.x), 0, width - 1);
        const int y = std::clamp(height - 1 - int(p.y), 0, height - 1);
        // Four bytes to a pixel, in the order red, green, blue, alpha; the alpha is left out.
        const std::uint8_t* px = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return glm::vec3(px[0], px[1], px[2]) / 255.0f;
    }
    static engine::ScreenRect Rect(engine::GameObject* object) {
        return engine::RectTransform::Of(object)->GetScreenRect();
    }
    // Pixels of the rect that differ clearly from its own corner: the writing on a plain
    // button, field or window, whatever its colours.
    int InkIn(engine::GameObject* object) const {
        const engine::ScreenRect r = Rect(object);
        // Sampled two pixels in from the left edge at half height, so the writing must not begin
        // that close to the edge.
        const glm::vec3 ground = At({r.x + 2.0f, r.y + r.height * 0.5f});
        int ink = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                const glm::vec3 d = glm::abs(At({float(x), float(y)}) - ground);
                // A pixel counts when its most different channel is over 0.3 away from the ground,
                // about 77 steps of 255. Against a ground of 1.0, a channel at 0.6 counts and one
                // at 0.8 does not, which leaves out faint smoothing at the edges of letters.
                ink += std::max({d.r, d.g, d.b}) > 0.3f;
            }
        return ink;
    }
    // The picture of a button away from its caption: its left end, halfway down.
    glm::vec3 Face(engine::GameObject* button) const {
        const engine::ScreenRect r = Rect(button);
        // For a button 200 pixels wide this is 16 pixels in from its left end.
        return At({r.x + r.width * 0.08f, r.y + r.height * 0.45f});
    }
    // The text a label would draw fits in its rect (nothing cut off at either end).
    static void ExpectFits(engine::GameObject* object) {
        // A missing object gives a null text as well, so the one assertion below covers both a
        // wrong path and an object without a Text.
        engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        ASSERT_NE(text, nullptr);
        EXPECT_LE(text->preferredWidth(), engine::RectTransform::Of(object)->rect().width)
            << object->GetName() << ": \"" << text->text() << "\"";
    }

    void Tap(engine::GameObject* control) {
        ASSERT_TRUE(control && control->activeInHierarchy());
        const engine::ScreenRect r = Rect(control);
        engine::InputInjector::Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        // Input is handled as frames run, so the tap needs a few of them to be pressed, released
        // and acted on. These frames count towards any timer the tap starts.
        engine->StepFrames(3, DT);
    }
    void TypeInto(engine::InputField* field, const std::string& text) {
        ASSERT_TRUE(field);
        Tap(field->gameObject());
        // An assertion that fails inside Tap returns from Tap alone, so the focus is checked again
        // before text is sent to whatever has it.
        ASSERT_TRUE(field->isFocused());
        engine::InputInjector::Text(text);
        engine->StepFrames(2, DT);
    }

    static inline testsupport::TempDir* keyDir = nullptr;
    static inline testsupport::AccountKeys* keys = nullptr;
    std::unique_ptr<engine::Engine> engine;
    uitest::TestUIMgrBehaviour* manager = nullptr;
    // Members are destroyed in reverse order, so this list goes before the engine. That is fine
    // because TearDown has by then removed the transport that writes to it.
    std::vector<engine::HttpTransport::Request> sent;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_P(LoginScreensRenderTest, TheShownWaysInCloseUpCentredInThePanel) {
    struct Case {
        int account, guest, phone;
    };
    // From three buttons down to one. With a single button there is no gap to measure, and just
    // the centring is checked.
    const Case cases[] = {{1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {0, 0, 1}};
    auto login = Login();
    ASSERT_TRUE(login);
    engine::GameObject* panel = login->ViewRoot()->FindChild("Panel");
    engine::GameObject* caption = panel->FindChild("Caption");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.account << c.guest << c.phone);
        SetButtons(c.account, c.guest, c.phone);
        VelmarFacade::Ins().SendNotification(Notes::SHOW_LOGIN_VIEW);
        engine->StepSeconds(0.5f, DT);
        std::vector<engine::ScreenRect> shown;
        // Listed from top to bottom, so shown keeps that order and its neighbours are neighbours
        // on screen, whichever buttons are hidden.
        for (engine::GameObject* b : {login->AccountButton(), login->GuestButton(), login->PhoneButton()})
            if (b->activeInHierarchy()) shown.push_back(Rect(b));
        ASSERT_EQ(int(shown.size()), c.account + c.guest + c.phone);
        // Top to bottom in their order (screen rects count up from the foot), one gap between
        // each, none overlapping another.
        auto gapBelow = [&](size_t i) { return shown[i - 1].y - (shown[i].y + shown[i].height); };
        // Starts at 1 because gapBelow looks at the button above as well. A button whose foot is
        // at 400, over one with its foot at 300 and a height of 80, gives 400 - 380 = 20. Overlap
        // would make the gap negative and fail the first check.
        for (size_t i = 1; i < shown.size(); ++i) {
            EXPECT_GT(gapBelow(i), 5.0f) << i;
            EXPECT_NEAR(gapBelow(i), gapBelow(1), 1.0f) << i;
        }
        // As much room above the group (below the caption) as below it (above the panel's foot),
        // to within the panel's border.
        const engine::ScreenRect p = Rect(panel);
        const engine::ScreenRect t = Rect(caption);
        const float above = t.y - (shown.front().y + shown.front().height);
        const float below = shown.back().y - p.y;
        EXPECT_GT(above, 0.0f);
        // The two may differ by a tenth of the panel's height: 60 pixels for a panel 600 high.
        EXPECT_NEAR(above, below, 0.1f * p.height) << above << " above, " << below << " below";
        // Closed again so that the next case opens the screen anew with its own flags.
        VelmarFacade::Ins().SendNotification(Notes::HIDE_LOGIN_VIEW);
        engine->StepSeconds(0.5f, DT);
    }
}

TEST_P(LoginScreensRenderTest, TheLoginScreenDrawsItsPanelButtonsAndTexts) {
    auto login = Login();
    ASSERT_TRUE(login);
    VelmarFacade::Ins().SendNotification(Notes::SHOW_LOGIN_VIEW);
    engine->StepSeconds(1.0f, DT);
    Capture(std::string("login_") + GetParam());
    engine::GameObject* root = login->ViewRoot();
    engine::GameObject* panel = root->FindChild("Panel");
    // The panel is cream over the screen's sand; the guest button green, the phone one orange.
    const engine::ScreenRect p = Rect(panel);
    // Near the top of the panel, since y grows upwards: 92% of the way up, in the middle.
    const glm::vec3 cream = At({p.x + p.width * 0.5f, p.y + p.height * 0.92f});
    EXPECT_GT(cream.r, 0.9f);
    EXPECT_GT(cream.b, 0.8f);
    const glm::vec3 guest = Face(login->GuestButton());
    EXPECT_GT(guest.g, guest.r);
    EXPECT_GT(guest.g, guest.b);
    const glm::vec3 phone = Face(login->PhoneButton());
    EXPECT_GT(phone.r, phone.g);
    EXPECT_GT(phone.g, phone.b);
    EXPECT_FALSE(login->AccountButton()->activeInHierarchy());
    for (engine::GameObject* text :
         {panel->FindChild("Caption"), login->GuestButton()->FindChild("Label"), login->PhoneButton()->FindChild("Label"),
          login->ServerButton()->FindChild("Label"), login->ServerListButton()->FindChild("Label"),
          root->FindChild("Title/Text")}) {
        ASSERT_NE(text, nullptr);
        // Ink shows that glyphs were really drawn in this language, and ExpectFits that they were
        // not too wide. Neither check would do alone, as an empty label fits too.
        EXPECT_GT(InkIn(text), 50) << text->GetName();
        ExpectFits(text);
    }
}

TEST_P(LoginScreensRenderTest, ThePhoneScreenGreysWhatCannotBeUsedAndCountsDownTheCode) {
    auto phone = Phone();
    ASSERT_TRUE(phone);
    VelmarFacade::Ins().SendNotification(Notes::SHOW_LOGIN_VIEW);
    // Sent after the login screen's own notification, so the phone window is looked at as a player
    // meets it, over the login screen.
    VelmarFacade::Ins().SendNotification(Notes::SHOW_LG_PhoneLoginUI_VIEW);
    engine->StepSeconds(1.0f, DT);
    Capture(std::string("login_phone_") + GetParam());
    engine::GameObject* window = phone->ViewRoot()->FindChild("Window");
    engine::GameObject* send = phone->SendCodeButton()->gameObject();
    engine::GameObject* login = phone->LoginButton()->gameObject();
    // Empty: the code can be asked for (blue) but the login cannot (grey, every channel alike).
    const glm::vec3 blue = Face(send);
    EXPECT_GT(blue.b, blue.r + 0.15f);
    const glm::vec3 greyLogin = Face(login);
    // The spread between the strongest and weakest channel: near 0 for a grey, large for the green
    // expected later.
    EXPECT_LT(std::max({greyLogin.r, greyLogin.g, greyLogin.b}) - std::min({greyLogin.r, greyLogin.g, greyLogin.b}),
              0.2f);
    EXPECT_FALSE(phone->LoginButton()->IsInteractable());
    EXPECT_FALSE(phone->CountdownLabel()->gameObject()->activeInHierarchy());
    for (const char* path : {"Title", "PhoneCaption", "CodeCaption", "Input_Phone/Placeholder", "Input_Code/Placeholder",
                             "Btn_SendCode/Label", "Btn_Login/Label", "Btn_Close/Label"}) {
        engine::GameObject* text = window->FindChild(path);
        ASSERT_NE(text, nullptr) << path;
        EXPECT_GT(InkIn(text), 20) << path;
        ExpectFits(text);
    }

    // A number and a code typed, the code asked for: the login turns green, the send button
    // grey with the seconds left on it.
    TypeInto(phone->PhoneInput(), "13800138000");
    TypeInto(phone->CodeInput(), "604172");
    Tap(send);
    // Exactly one request, seen as it was handed to the transport. It stays open from here, so no
    // answer can cut the countdown short.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].post);
    EXPECT_EQ(sent[0].url, "http://127.0.0.1:9/api/getVerifyCode");
    engine->StepSeconds(2.5f, DT);
    Capture(std::string("login_phone_countdown_") + GetParam());
    // The tap ran 3 frames and the step above 2.5 seconds, about 2.55 in all. That lies midway
    // between two whole seconds, so a few frames more or less would not change the 58.
    EXPECT_EQ(phone->CountdownLeft(), 58);
    EXPECT_EQ(phone->CountdownLabel()->text(), "58(s)");
    EXPECT_GT(InkIn(phone->CountdownLabel()->gameObject()), 50);
    EXPECT_FALSE(send->FindChild("Label")->activeInHierarchy());
    EXPECT_FALSE(phone->SendCodeButton()->IsInteractable());
    const glm::vec3 greySend = Face(send);
    // The blue here was measured in the first picture, whereas greySend comes from the second one,
    // taken after the tap.
    EXPECT_LT(greySend.b, blue.b - 0.2f);
    const glm::vec3 green = Face(login);
    EXPECT_GT(green.g, green.r);
    EXPECT_GT(green.g, green.b + 0.15f);
    EXPECT_TRUE(phone->LoginButton()->IsInteractable());
    EXPECT_GT(InkIn(phone->PhoneInput()->gameObject()), 50);
    EXPECT_GT(InkIn(phone->CodeInput()->gameObject()), 50);
}

INSTANTIATE_TEST_SUITE_P(Languages, LoginScreensRenderTest, ::testing::Values("en", "zh_CN"));

}  // namespace
