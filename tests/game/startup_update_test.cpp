/*
 * Tests the content update that start-up runs before it shows the hall, against a real local
 * server and with real downloads. SetUp builds content into a served folder and installs the HTTP
 * transport; a test then writes asset_url to the data settings, calls Start, and steps frames
 * until the hall or a status text appears. While the update runs, an UpdateView panel shows a
 * status, a bar and a percentage. The cases cover a good update, a hall that never appears, a
 * server that is down, and no server at all. Downloads run on another thread, so waits are bounded
 * by real time, not by a number of frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/crypto/Md5.h"
#include "engine/i18n/Tr.h"
#include "engine/io/FileSystem.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/res/BundleBuilder.h"
#include "framework/res/PathTool.h"
#include "framework/res/VersionInfo.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIViewIDConstants.h"
#include "framework/ui/overlays/TipBehaviour.h"
#include "framework/ui/overlays/TipsMgr.h"
#include "game/startup/Startup.h"
#include "game/startup/StartupUpdate.h"
#include "startup_fixture.h"
#include "support/ContentServer.h"

namespace {

namespace fs = std::filesystem;
using Ids = Vudura::UIViewIDConstants;

// The start-up with a content server set: the server holds content made from a few folders of
// loose files, the device has none of it yet.
class StartupUpdateTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // Twelve folders of 40 KiB each, 480 KiB in all, give the bar several files to move
        // through. Each text repeats its own letter, a to l, so no two files have the same content
        // or MD5.
        for (int i = 0; i < 12; ++i) {
            fs::create_directories(Content() / ("Group" + std::to_string(i)));
            std::string text(40 * 1024, char('a' + i));
            engine::FileSystem::WriteText((Content() / ("Group" + std::to_string(i)) / "item.txt").string(), text);
        }
        ASSERT_TRUE(Vudura::BundleBuilder::Build(Content().string(), m_dir.File("www"), CUBEPAIRS_VERSION));
        Vudura::PathTool::SetStreamingAssetsRoot(m_dir.File("shipped"));
        // The server serves what the build above has written, so the build has to come first.
        server = std::make_unique<ContentServer>(m_dir.File("www"), m_dir.File("nginx"));
        ASSERT_TRUE(server->Running()) << server->Error();
        engine::WebRequest::SetHttpTransport(std::make_unique<engine::CurlTransport>());
    }
    void TearDown() override {
        // The base class tears down first, while the transport and the shipped-content root are
        // still set. Both are static and would otherwise reach into the tests that follow.
        StartupTest::TearDown();
        engine::WebRequest::SetHttpTransport(nullptr);
        Vudura::PathTool::SetStreamingAssetsRoot("");
    }
    fs::path Content() const { return fs::path(m_dir.Dir()) / "content"; }
    bool HallShown() const {
        // Screens() may give null, which counts as the hall not being shown.
        Vudura::UIMgr* screens = game::Startup::Screens();
        return screens && screens->IsShow(Ids::GAME_HALL_VIEW);
    }
    // Steps with the wall clock running too, so the downloads (on their own thread) arrive.
    template <class Condition>
    bool StepUntil(Condition condition, int seconds = 20) {
        // The limit is real time, so a download that stalls ends the wait with false instead of
        // hanging the run.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        // The condition is tested before the first step, so one that already holds costs no frame.
        // Each further round sleeps 2 ms, which leaves time for the download thread and keeps the
        // default 20 seconds to at most about 10,000 frames.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.Step(FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Entries whose object has gone, or which have no text component, are skipped.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        for (const auto& tip : Vudura::TipsMgr::Ins().Showing())
            if (tip.Get() && tip.Get()->text()) texts.push_back(tip.Get()->text()->text());
        return texts;
    }
    // Takes a text id and compares its translation, so the tests do not depend on the wording or
    // the language.
    static bool Toasted(const char* id) {
        const std::vector<std::string> texts = Toasts();
        return std::find(texts.begin(), texts.end(), engine::Tr(id)) != texts.end();
    }
    std::unique_ptr<ContentServer> server;
};

TEST_F(StartupUpdateTest, TheHallWaitsForTheUpdateUnderItsProgressBar) {
    // The address is known only once the server runs, and the setting must be on disk before Start
    // reads it.
    WriteDataSettings("{\"asset_url\": \"" + server->PlainUrl() + "\"}");
    Start();
    EXPECT_FALSE(HallShown()) << "the hall waits for the update";
    engine::GameObject* panel = engine::GameObject::Find(std::string("UpdateView"));
    ASSERT_TRUE(panel) << "the progress panel shows";
    EXPECT_EQ(panel->FindChild("Status")->GetComponent<engine::Text>()->text(), engine::Tr(game::StartupUpdate::UPDATING));
    auto* bar = panel->FindChild("Bar")->GetComponent<engine::Slider>();
    auto* percent = panel->FindChild("Percent")->GetComponent<engine::Text>();
    ASSERT_TRUE(bar && percent);
    // The downloads run on their own thread from the first frame, so on a fast machine some may
    // have landed already: the text only has to agree with the bar.
    EXPECT_EQ(percent->text(), game::StartupUpdate::PercentText(bar->value()));

    // The bar moves up as the files arrive, and the hall comes once the update has ended.
    float last = 0.0f;
    bool moved = false;
    // The panel is looked up again on each pass because bar and percent are plain pointers into
    // it. They must not be touched once the panel has been destroyed, which may happen before the
    // hall is seen.
    ASSERT_TRUE(StepUntil([&] {
        if (engine::GameObject::Find(std::string("UpdateView"))) {
            EXPECT_GE(bar->value(), last);
            moved |= bar->value() > 0.0f && bar->value() < 1.0f;
            last = bar->value();
            EXPECT_EQ(percent->text(), game::StartupUpdate::PercentText(bar->value()));
        }
        return HallShown();
    })) << "the hall never showed";
    // On a fast machine the bar can jump from 0 to 1 between two frames, so a final value of 1 is
    // accepted when no value in between was seen.
    EXPECT_TRUE(moved || last == 1.0f);
    EXPECT_FALSE(engine::GameObject::Find(std::string("UpdateView"))) << "the panel has gone";
    // A game entered in time never hears that entering it timed out.
    StepSeconds(game::StartupUpdate::ENTER_TIMEOUT + 1.0f);
    EXPECT_FALSE(Toasted(game::StartupUpdate::ENTER_TIMED_OUT));

    const auto list = Vudura::VersionInfo::Parse(*engine::FileSystem::ReadText(m_dir.File("www/Windows/Config.txt")), "server");
    ASSERT_TRUE(list);
    // The MD5 is worked out afresh from each downloaded file and compared with the server's list.
    // A missing file gives an empty string, which matches no MD5.
    for (const auto& e : list->Configs)
        EXPECT_EQ(engine::Md5::OfFile(DataDir() + "/Android/" + e.Path).value_or(""), e.MD5) << e.Path;
}

// An install whose hall cannot be built: the update ends, the game is asked to start, and the
// hall never comes. The panel says it is entering the game for five seconds, then gives up.
TEST_F(StartupUpdateTest, EnteringAGameThatNeverShowsItsHallGivesUpFiveSecondsAfterTheUpdate) {
    // The Prefabs entry is replaced by a real folder of links to every prefab but the hall's, so
    // the assets themselves are not changed. The link targets are made absolute because a relative
    // one would be resolved from the link's own folder.
    fs::remove(InstallDir() / "Prefabs");
    fs::create_directory(InstallDir() / "Prefabs");
    for (const auto& item : fs::directory_iterator(ASSETS / "Prefabs"))
        if (item.path().filename() != "GameHallView.prefab")
            fs::create_symlink(fs::absolute(item.path()), InstallDir() / "Prefabs" / item.path().filename());
    WriteDataSettings("{\"asset_url\": \"" + server->PlainUrl() + "\"}");
    Start();
    engine::GameObject* panel = engine::GameObject::Find(std::string("UpdateView"));
    ASSERT_TRUE(panel);
    auto* status = panel->FindChild("Status")->GetComponent<engine::Text>();
    ASSERT_TRUE(StepUntil([&] { return status->text() == engine::Tr(game::StartupUpdate::ENTERING); }))
        << "the update never ended";
    const double ended = engine::Time::unscaledTime();
    // Counts engine time from the moment the status changed, not from the previous call. The
    // second call below therefore steps only about 0.2 seconds, from just before the timeout to
    // just after it.
    auto stepTo = [&](double seconds) {
        while (engine::Time::unscaledTime() - ended < seconds) engine.Step(FRAME);
    };

    stepTo(game::StartupUpdate::ENTER_TIMEOUT - 0.1);
    EXPECT_FALSE(HallShown());
    EXPECT_TRUE(engine::GameObject::Find(std::string("UpdateView"))) << "still entering the game";
    EXPECT_EQ(status->text(), engine::Tr(game::StartupUpdate::ENTERING));
    EXPECT_FALSE(Toasted(game::StartupUpdate::ENTER_TIMED_OUT));

    stepTo(game::StartupUpdate::ENTER_TIMEOUT + 0.1);
    EXPECT_TRUE(Toasted(game::StartupUpdate::ENTER_TIMED_OUT));
    EXPECT_FALSE(engine::GameObject::Find(std::string("UpdateView"))) << "the panel gives up";
}

TEST_F(StartupUpdateTest, AServerThatCannotBeReachedDelaysTheHallOnlyUntilTheUpdateGivesUp) {
    server->Stop();
    // The address is still asked for after Stop, so the settings point to a server that no longer
    // answers.
    WriteDataSettings("{\"asset_url\": \"" + server->PlainUrl() + "\"}");
    engine::ScopedLogCapture log;
    Start();
    EXPECT_FALSE(HallShown());
    // Waits up to 60 seconds instead of 20, since the update has to give up on the server before
    // the hall can come.
    ASSERT_TRUE(StepUntil([&] { return HallShown(); }, 60)) << "the hall never showed";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "content update before the hall ended with 3"));
    // A failed update must leave no content list behind in the data folder.
    EXPECT_FALSE(engine::FileSystem::Exists(DataDir() + "/Android/Config.txt"));
}

TEST_F(StartupUpdateTest, WithoutAContentServerTheHallShowsAtOnce) {
    // No asset_url is written, and the hall is checked straight after Start without a single
    // further step.
    Start();
    EXPECT_TRUE(HallShown());
    EXPECT_FALSE(engine::GameObject::Find(std::string("UpdateView")));
}

TEST(StartupUpdatePercent, RoundsToWholePercents) {
    struct Case { float progress; const char* text; };
    // 0.375 is exact in binary, so 37.5 is a true half and shows that halves round up. Values
    // outside 0 to 1 are clamped: 1.5 gives 100% and -1 gives 0%.
    const Case kCases[] = {{0.0f, "0%"}, {0.374f, "37%"}, {0.375f, "38%"}, {1.0f, "100%"}, {1.5f, "100%"}, {-1.0f, "0%"}};
    for (const Case& c : kCases) EXPECT_EQ(game::StartupUpdate::PercentText(c.progress), c.text) << c.progress;
}

}  // namespace
