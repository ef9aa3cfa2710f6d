/*
 * Draws the server switch and the server picker in a hidden GL window and checks the colours that
 * come out. SetUp builds the engine, camera, canvas layers and view manager; the test then shows
 * each screen by notification and steps the engine until it has settled. Capture copies the
 * finished frame into the shared pixel buffer, and At and InkIn read that buffer, so Capture must
 * run again after each change of screen before anything is sampled. The whole sequence runs once
 * per language.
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
#include "engine/platform/SdlBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/res/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "framework/messaging/Singleton.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/login/IpSwitcherUIView.h"
#include "framework/net/login/NetWorkSiteMediator.h"
#include "framework/net/login/NetWorkSiteMgr.h"
#include "framework/net/login/ServerSwitchViews.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/UIViewIDConstants.h"
#include "framework/ui/overlays/MaskMediator.h"
#include "support/HiddenWindow.h"
#include "support/UiSceneFixture.h"

namespace {

using namespace Vudura;

constexpr float DT = 1.0f / 60.0f;

// The server switch and the picker drawn in a real window, in English and in Chinese, over the
// dimming mask. Pictures go to $SERVER_SWITCH_CAPTURE_DIR when it is set, for a look by eye.
class ServerSwitchRenderTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // A skip returns from SetUp and keeps the test body from running, but GoogleTest still
        // calls TearDown. TearDown therefore must not touch the engine, which is still null in
        // that case.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
        SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::UseInMemory();
        // The language is chosen before the views are registered, so both screens are built with
        // it already in force.
        ASSERT_TRUE(engine::I18n::UseLanguage(GetParam()));
        auto backend = testsupport::OpenHiddenWindow(540, 960);
        // With a display set, a window that will not open is a failure and not another reason to
        // skip; otherwise a broken GL setup would pass unnoticed.
        ASSERT_NE(backend, nullptr) << "a display is set but no GL 3.3 window opened";
        engine::EngineConfig config;
        // Ownership of the window passes to the config and then to the engine, so the local
        // pointer is empty from here on.
        config.backend = std::move(backend);
        engine = std::make_unique<engine::Engine>(std::move(config));
        engine::RegisterUiComponents();
        engine->GetService<engine::Resources>().SetRoot(uitest::ASSETS);
        // The game's camera, for its clear colour behind the dimmed screens.
        auto camera = engine->GetService<engine::Resources>().Load<engine::Template>("Prefabs/Game/BoardCamera");
        ASSERT_NE(camera, nullptr);
        camera->Instantiate();
        // The layers must stand before the manager is created at the end of SetUp, since the mask
        // is registered on the manager's third canvas. Orders 1 to 4 stack them, with the higher
        // number drawn on top.
        Layer("Canvas1", nullptr, 1);
        engine::GameObject* canvas2 = Layer("Canvas2", nullptr, 2);
        engine::RectTransform::Require(engine::GameObject::Create("Global", canvas2))->StretchToParent();
        engine::GameObject* main = engine::GameObject::Create("Main");
        Layer("Canvas3", main, 3);
        Layer("Canvas4", main, 4);
        // A fixed address gives the switch screen a current server to print; the test counts the
        // writing in that label later.
        AppBaseDataVO::Ins().LoginIp = "127.0.0.1";
        AppBaseDataVO::Ins().LoginPort = 6101;
        uitest::TestUIMgrBehaviour::Hooks hooks;
        // The mask needs both a view and a mediator here, because the test registers its own small
        // set of views; without them the screens would stand over an undimmed scene.
        hooks.initUIViews = [](uitest::TestUIMgrBehaviour& m) {
            m.RegUIView<MaskUIView>(UIViewIDConstants::MASK_VIEW, MaskUIView::TEMPLATE, m._Canvas3(), false, true);
        };
        hooks.regMediators = [](uitest::TestUIMgrBehaviour& m) {
            m.RegMediator<MaskMediator>(UIViewIDConstants::MASK_VIEW);
            RegisterServerSwitchViews(m);
        };
        // The manager belongs to its game object and so to the scene; the fixture keeps a plain
        // pointer and must not delete it.
        manager = engine::GameObject::Create("UIMgr")->AddComponent<uitest::TestUIMgrBehaviour>(std::move(hooks));
    }
    // The engine is a member and outlives TearDown, so the singletons are released while the scene
    // they may refer to still exists.
    void TearDown() override {
        SingletonRegistry::ResetAllForTesting();
        engine::I18n::Reset();
        engine::PlayerPrefs::Close();
    }

    static engine::GameObject* Layer(const char* name, engine::GameObject* parent, int order) {
        engine::GameObject* layer = engine::GameObject::Create(name, parent);
        layer->AddComponent<engine::CanvasScaler>()->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
        layer->AddComponent<engine::Canvas>()->SetSortingOrder(order);
        return layer;
    }

    // Fills pixels, width and height with the current frame. The PNG is an extra for people and
    // takes no part in the checks.
    void Capture(const std::string& name) {
        ASSERT_TRUE(engine->GetService<engine::Renderer>().CaptureRgba(pixels, width, height));
        if (const char* dir = std::getenv("SERVER_SWITCH_CAPTURE_DIR")) {
            bool done = false;
            // The request is answered during a later frame, hence the step below. The callback
            // writes to a local by reference, so it has to run before this block ends.
            engine->GetService<engine::Renderer>().RequestCapture(std::string(dir) + "/" + name + ".png",
                                                                   [&](bool) { done = true; });
            engine->Step(DT);
            EXPECT_TRUE(done);
        }
    }
    // Colour at a screen point, each channel from 0 to 1. Screen y counts up from the bottom while
    // the buffer starts with the top row, so y is flipped: in a 540 by 960 frame the point (10,
    // 959) is row 0, byte offset 40. Points outside the frame read the nearest edge pixel.
    glm::vec3 At(glm::vec2 p) const {
        const int x = std::clamp(int(p.x), 0, width - 1);
        const int y = std::clamp(height - 1 - int(p.y), 0, height - 1);
        const std::uint8_t* px = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return glm::vec3(px[0], px[1], px[2]) / 255.0f;
    }
    // How many pixels of the object's rect are writing: every text of these screens has a
    // channel well below the cream and white it is drawn on.
    int InkIn(engine::GameObject* object) const {
        const engine::ScreenRect r = engine::RectTransform::Of(object)->GetScreenRect();
        int ink = 0;
        // The right and upper ends are left out, so a rect without area counts zero.
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                const glm::vec3 c = At({float(x), float(y)});
                // The comparison adds one or nothing. A pixel of (250, 240, 140) counts, as 140 /
                // 255 is about 0.55; a cream one of (250, 240, 220) has a lowest channel of about
                // 0.86 and does not.
                ink += std::min({c.r, c.g, c.b}) < 0.6f;
            }
        return ink;
    }
    glm::vec2 Centre(engine::GameObject* object) const {
        return engine::RectTransform::Of(object)->GetScreenRect().Centre();
    }
    // Part of the picture names, so the run in one language does not overwrite the pictures of the
    // other.
    std::string Suffix() const { return std::string(GetParam()) == "en" ? "en" : "zh"; }

    std::unique_ptr<engine::Engine> engine;
    uitest::TestUIMgrBehaviour* manager = nullptr;
    // The last captured frame, four bytes a pixel; each Capture replaces it.
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_P(ServerSwitchRenderTest, BothScreensDrawTheirControlsAndTexts) {
    auto switcher = std::dynamic_pointer_cast<IpSwitcherUIView>(
        manager->UIMgrObj()->GetUIView(ServerSwitchViews::IPSWITCHER_VIEW));
    auto picker =
        std::dynamic_pointer_cast<NetWorkSiteMgr>(manager->UIMgrObj()->GetUIView(ServerSwitchViews::NETWORK_SITE_VIEW));
    ASSERT_TRUE(switcher && picker);
    // Only the first entry is filled. The second stays empty, so the writing counted there later
    // has to be its placeholder.
    switcher->IpInput(0)->SetText("192.168.1.20");
    switcher->PortInput(0)->SetText("6101");
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::SHOW_LG_IpSwitcher_VIEW);
    // A second of game time lets the popup finish scaling up; a frame taken earlier would show it
    // at the wrong size.
    engine->StepSeconds(1.0f, DT);
    Capture("login_ipswitch_" + Suffix());
    engine::GameObject* root = switcher->ViewRoot();
    // The window is cream over the dimmed scene; each switch button is green.
    const glm::vec3 window = At(Centre(root->FindChild("Window/Current")) + glm::vec2(-200.0f, 0.0f));
    EXPECT_GT(window.r, 0.85f);
    EXPECT_GT(window.g, 0.8f);
    // Channels are compared with each other and not with a fixed colour, so another shade of green
    // still passes.
    const glm::vec3 button = At(Centre(switcher->SwitchButton(3)->gameObject()) + glm::vec2(30.0f, -10.0f));
    EXPECT_GT(button.g, button.r);
    EXPECT_GT(button.g, button.b);
    // Typed text, the placeholders of the empty entries and the current server all show.
    EXPECT_GT(InkIn(switcher->IpInput(0)->gameObject()), 50);
    EXPECT_GT(InkIn(switcher->IpInput(1)->gameObject()), 50);
    EXPECT_GT(InkIn(root->FindChild("Window/Current")), 50);

    // The switch is hidden first, so that the second capture shows the picker without it.
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_LG_IpSwitcher_VIEW);
    picker->SetNetData({{"127.0.0.1", 6101, "localhost"},
                        {"192.168.1.20", 6101, "Office test server"},
                        {"10.0.8.3", 7200, "测试服 2"}});
    VelmarFacade::Ins().SendNotification(NetWorkSiteMediator::SHOW);
    engine->StepSeconds(1.0f, DT);
    Capture("login_sites_" + Suffix());
    engine::GameObject* content = picker->List()->content()->gameObject();
    int rows = 0;
    for (int i = 0; i < content->childCount(); ++i) {
        engine::GameObject* item = content->GetChild(i);
        // The list's content may hold children that are switched off; these draw nothing and are
        // not rows.
        if (!item->activeSelf()) continue;
        ++rows;
        EXPECT_GT(InkIn(item->FindChild(NetWorkSiteMgr::ROW_ADDRESS)), 50) << i;
    }
    // Without this count a list with no active row would pass, as the loop would have checked
    // nothing.
    EXPECT_EQ(rows, 3);
    EXPECT_GT(InkIn(picker->ViewRoot()->FindChild(NetWorkSiteMgr::TXT_TITLE)), 50);
}

// Each value goes to UseLanguage as it stands. Suffix calls everything but "en" "zh", so a third
// language would need a suffix of its own.
INSTANTIATE_TEST_SUITE_P(Languages, ServerSwitchRenderTest, ::testing::Values("en", "zh_CN"));

}  // namespace
