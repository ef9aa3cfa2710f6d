/*
 * Runs the started game in a hidden window and checks the two ways a frame becomes a picture file:
 * the F12 key and SdkMgr::CaptureScreen. Each test triggers a capture, steps some frames so that
 * it can be drawn and written, and decodes the file from disk to measure it. The expected sizes
 * rest on the 540 x 960 window that SetUp opens. Home, data and cache folders are process-wide
 * settings, so the fixture swaps them before the game starts and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/i18n/Tr.h"
#include "engine/input/InputInjector.h"
#include "engine/io/Paths.h"
#include "engine/platform/SdlBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/HiddenWindow.h"
#include "support/TempDir.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/res/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/messaging/Singleton.h"
#include "framework/sdk/DesktopSdk.h"
#include "framework/sdk/ScreenshotKeyBehaviour.h"
#include "framework/sdk/SdkMgr.h"
#include "framework/ui/overlays/TipBehaviour.h"
#include "framework/ui/overlays/TipsMgr.h"
#include "game/startup/Startup.h"

namespace {

namespace fs = std::filesystem;
constexpr float FRAME = 1.0f / 60.0f;

// The game as it ships, in a real (hidden) window, with a home and a cache of the test's own.
class PlatformCaptureTest : public ::testing::Test {
protected:
    // Skips when there is no display, before any setting is touched. The folders and the settings
    // store are switched before the engine is built and Startup runs, so the game starts on the
    // test's own ones.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the suite under Xvfb)";
        Vudura::SingletonRegistry::ResetAllForTesting();
        fs::create_directories(Home() / ".config");
        std::ofstream(Home() / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
        // Copied into a string, because the pointer from getenv need not stay valid once setenv
        // changes the variable.
        if (const char* home = std::getenv("HOME")) m_oldHome = home;
        setenv("HOME", Home().c_str(), 1);
        m_oldDataDir = engine::Paths::DataDir();
        m_oldCacheDir = engine::Paths::CacheDir();
        engine::Paths::SetDataDir(m_dir.File("data"));
        engine::Paths::SetCacheDir(m_dir.File("cache"));
        engine::PlayerPrefs::UseInMemory();
        // A display that is set but gives no window is a failure and not a skip, so a broken
        // graphics setup does not pass unnoticed.
        auto backend = testsupport::OpenHiddenWindow(540, 960);
        ASSERT_NE(backend, nullptr) << "a display is set but no GL 3.3 window opened";
        engine::EngineConfig config;
        config.backend = std::move(backend);
        engine = std::make_unique<engine::Engine>(std::move(config));
        // The root must be set before Startup::Run, which starts the game on these assets.
        engine->GetService<engine::Resources>().SetRoot(std::string(CUBEPAIRS_TEST_DIR) + "/../assets");
        ASSERT_TRUE(game::Startup::Run());
        engine->StepFrames(3, FRAME);
    }

    // The engine goes first, while the singletons and the test's folders are still in place, so
    // whatever it does on its way out does not reach the real folders. Resetting it does nothing
    // when SetUp stopped before making one.
    void TearDown() override {
        engine.reset();
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::Paths::SetDataDir(m_oldDataDir);
        engine::Paths::SetCacheDir(m_oldCacheDir);
        if (m_oldHome) setenv("HOME", m_oldHome->c_str(), 1);
    }

    fs::path Home() const { return fs::path(m_dir.Dir()) / "home"; }

    static std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        for (const auto& tip : Vudura::TipsMgr::Ins().Showing())
            if (tip.Get() && tip.Get()->text()) texts.push_back(tip.Get()->text()->text());
        return texts;
    }

    // Decodes from the bytes on disk, so the checks see the finished file and not the texture in
    // memory. A file that cannot be opened yields an empty byte list.
    static std::shared_ptr<engine::Texture> Picture(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        return engine::Texture::Decode(file.string(), std::move(bytes));
    }

    // Declared first and therefore destroyed last: the folder outlives the engine, which is the
    // last member.
    testsupport::TempDir m_dir;
    std::optional<std::string> m_oldHome;
    std::string m_oldDataDir, m_oldCacheDir;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(PlatformCaptureTest, F12SavesTheFrameIntoThePicturesFolderAndSaysWhere) {
    // Pressed before the step and released after it, so the key is down for exactly one frame.
    engine::InputInjector::KeyDown(engine::KeyCode::F12);
    engine->Step(FRAME);
    engine::InputInjector::KeyUp(engine::KeyCode::F12);
    engine->StepFrames(3, FRAME);
    const fs::path folder = Home() / "Pictures" / Vudura::DesktopSdk::PICTURES_SUBFOLDER;
    ASSERT_TRUE(fs::is_directory(folder));
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(folder)) saved.push_back(entry.path());
    // One press must give one file, and saved[0] is read below.
    ASSERT_EQ(saved.size(), 1u);
    const std::shared_ptr<engine::Texture> picture = Picture(saved[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 540);
    EXPECT_EQ(picture->height(), 960);
    // The message shortens the home folder to ~ and puts the file name on a line of its own.
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Screenshot saved in ~/Pictures/Cube Pairs\n" + saved[0].filename().string()});
    // For a look by eye at the toast over the hall.
    if (const char* dir = std::getenv("PLATFORM_CAPTURE_DIR")) {
        // Twenty frames are a third of a second, which gives the toast time to come into view. The
        // capture is only requested next; the step after it draws the frame that is taken.
        engine->StepFrames(20, FRAME);
        engine->GetService<engine::Renderer>().RequestCapture(fs::path(dir) / "f12_toast.png");
        engine->Step(FRAME);
    }
}

TEST_F(PlatformCaptureTest, CaptureScreenWritesTheCentreRectangleToLastssInTheCache) {
    const fs::path file = fs::path(m_dir.File("cache")) / Vudura::SdkMgr::LAST_SCREENSHOT;
    fs::create_directories(file.parent_path());
    // A leftover from an earlier capture, there to show that it is removed by the call itself. A
    // file found after the frames must then be a new one.
    std::ofstream(file) << "an old capture";
    std::vector<std::string> paths;
    engine::RectTransform* frame = engine::RectTransform::Require(engine::GameObject::Create("ShareFrame"));
    frame->SetSizeDelta({300, 400});
    Vudura::SdkMgr::Ins().CaptureScreen(frame, [&](const std::string& p) { paths.push_back(p); });
    EXPECT_FALSE(fs::exists(file));  // the old one goes first
    engine->StepFrames(3, FRAME);
    ASSERT_EQ(paths, std::vector<std::string>{file.string()});
    const std::shared_ptr<engine::Texture> picture = Picture(file);
    ASSERT_NE(picture, nullptr);
    // 300 x 400 on a 540 x 960 screen: 300 × 1.7777778 × 960 / 1000 × 0.66 = 337.9 wide,
    // 400 × 960 / 1000 × 1.05 = 403.2 high.
    EXPECT_EQ(picture->width(), 338);
    // Sizes end on the nearest whole pixel: 403.2 becomes 403 and 337.9 becomes 338, where cutting
    // the fraction off would give 337.
    EXPECT_EQ(picture->height(), 403);

    // A 1000 x 1000 element would be wider than this screen: the capture keeps to the screen.
    frame->SetSizeDelta({1000, 1000});
    // By the same formula this element asks for 1126.4 x 1008, more than the screen on both sides,
    // so what remains is the full 540 x 960.
    paths.clear();
    Vudura::SdkMgr::Ins().CaptureScreen(frame, [&](const std::string& p) { paths.push_back(p); });
    engine->StepFrames(3, FRAME);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(Picture(file)->width(), 540);
    EXPECT_EQ(Picture(file)->height(), 960);
}

}  // namespace
