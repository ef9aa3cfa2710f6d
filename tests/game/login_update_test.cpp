#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/ui/Text.h"
#include "framework/res/BundleBuilder.h"
#include "framework/res/PathTool.h"
#include "game/startup/StartupUpdate.h"
#include "login_flow_fixture.h"
#include "support/ContentServer.h"
#include "support/LockedLogCapture.h"

namespace {

namespace fs = std::filesystem;

// The login with a content server set: the update runs after sign-in, on the login scene, and the
// hall that follows comes straight up.
class LoginUpdateTest : public LoginFlowTest {
protected:
    void SetUp() override {
        LoginFlowTest::SetUp();
        const fs::path content = fs::path(m_dir.Dir()) / "content";
        for (int i = 0; i < 8; ++i) {
            fs::create_directories(content / ("Group" + std::to_string(i)));
            engine::FileSystem::WriteText((content / ("Group" + std::to_string(i)) / "item.txt").string(),
                                          std::string(40 * 1024, char('a' + i)));
        }
        ASSERT_TRUE(Vudura::BundleBuilder::Build(content.string(), m_dir.File("www"), CUBEPAIRS_VERSION));
        Vudura::PathTool::SetStreamingAssetsRoot(m_dir.File("shipped"));
        content_server = std::make_unique<ContentServer>(m_dir.File("www"), m_dir.File("nginx"));
        ASSERT_TRUE(content_server->Running()) << content_server->Error();
    }
    void TearDown() override {
        LoginFlowTest::TearDown();
        content_server.reset();
        Vudura::PathTool::SetStreamingAssetsRoot("");
    }
    std::unique_ptr<ContentServer> content_server;
};

TEST_F(LoginUpdateTest, SigningInUpdatesTheContentUnderItsProgressBarAndThenTheHallComesStraightUp) {
    Serve();
    testsupport::LockedLogCapture log;
    // How many updates started (the socket and download threads log too, hence the lock).
    std::mutex lock;
    int updatesStarted = 0;
    const int sink = engine::Log::AddSink([&](engine::LogLevel, const std::string& line) {
        std::lock_guard<std::mutex> guard(lock);
        if (line.find("content update before the hall from") != std::string::npos) ++updatesStarted;
    });
    StartLogin(", \"asset_url\": \"" + content_server->PlainUrl() + "\"");
    EXPECT_FALSE(engine::GameObject::Find(std::string("UpdateView"))) << "nothing updates before sign-in";
    ASSERT_TRUE(StepUntil(Connected, 5));
    Tap(LoginView()->GuestButton());

    ASSERT_TRUE(StepUntil([] { return engine::GameObject::Find(std::string("UpdateView")) != nullptr; }, 5))
        << "the update's panel never showed";
    engine::GameObject* panel = engine::GameObject::Find(std::string("UpdateView"));
    EXPECT_TRUE(LoginManager()) << "the update runs on the login scene";
    EXPECT_FALSE(HallShown());
    EXPECT_EQ(panel->FindChild("Status")->GetComponent<engine::Text>()->text(),
              engine::Tr(game::StartupUpdate::UPDATING));
    engine::Text* percent = panel->FindChild("Percent")->GetComponent<engine::Text>();
    std::string lastPercent = percent->text();
    bool hallBeforeTheEnd = false;
    ASSERT_TRUE(StepUntil([&] {
        if (engine::GameObject::Find(std::string("UpdateView")) && LoginManager()) lastPercent = percent->text();
        hallBeforeTheEnd |= HallShown() && !log.Contains("content update before the hall ended with");
        return HallShown();
    }, 30)) << "the hall never showed";
    EXPECT_FALSE(hallBeforeTheEnd);
    EXPECT_EQ(lastPercent, "100%");
    EXPECT_TRUE(log.Contains("content update before the hall ended with 1"));

    // The hall's scene found the content updated and ran no second update.
    StepUntil({}, 1.0f);
    EXPECT_FALSE(engine::GameObject::Find(std::string("UpdateView")));
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(updatesStarted, 1);
    EXPECT_EQ(server->NextLine("LOGIN ", 0.0).value_or(""), "LOGIN 100001 guest");
    EXPECT_TRUE(engine::FileSystem::Exists(DataDir() + "/Android/Config.txt"));
}

}  // namespace
