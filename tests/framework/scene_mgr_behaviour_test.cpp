/*
 * Runs the scene manager against real files, bundles and a local web server. In bundle mode an
 * asynchronous load opens the shared scene archive once and reads each scene from it; in resource
 * mode scenes come from the loose folder and no archive is touched. The last test starts a
 * rate-limited content update and changes scene in the middle, which must stop the update without
 * a result or an installed file. The singletons, the data folder and the HTTP transport are global
 * state, so the fixture sets them up and puts them back around each test. Scenes are told apart by
 * the name of their root object.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/WebRequest.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "framework/messaging/Singleton.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/res/AssetBundleLoader.h"
#include "framework/res/BundleBuilder.h"
#include "framework/res/PathTool.h"
#include "framework/res/UpdateHelper.h"
#include "framework/scene/SceneMgrBehaviour.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "support/ContentServer.h"
#include "support/TempDir.h"

using namespace Vudura;
namespace fs = std::filesystem;

namespace {

// An empty component, needed only because the routine manager wants a behaviour to run on.
class Host : public engine::Component {};

// The scene manager on a persistent object, as start-up leaves it, with two scenes of its own
// made into bundles; the store's loose folder is empty, so a scene found came from the bundles.
class SceneMgrBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        SingletonRegistry::ResetAllForTesting();
        // Saved before the redirect on the next line, so that TearDown can restore the folder for
        // later tests in the same process.
        savedDataDir = engine::Paths::DataDir();
        engine::Paths::SetDataDir(dir.File("data"));
        Put("assets/Scenes/Hall.scene", "[{\"name\": \"HallFromTheArchive\"}]");
        Put("assets/Scenes/Login.scene", "[{\"name\": \"LoginFromTheArchive\"}]");
        ASSERT_TRUE(BundleBuilder::Build(dir.File("assets"), dir.File("shipped"), CUBEPAIRS_VERSION));
        PathTool::SetStreamingAssetsRoot(dir.File("shipped"));
        engine::FileSystem::CreateDirectories(dir.File("loose"));
        engine.GetService<engine::Resources>().SetRoot(dir.File("loose"));

        engine::GameObject* global = engine::GameObject::Create("GlobalMgr");
        SimpleRoutineMgr::Ins().SetBehaviour(global->AddComponent<Host>());
        mgr = global->AddComponent<SceneMgrBehaviour>();
        // Scene changes would otherwise destroy this object, and with it the manager under test
        // and the routine host.
        engine.DontDestroyOnLoad(global);
    }
    void TearDown() override {
        // Both this and the data folder are process-wide settings, so they would leak into the
        // next test if left in place.
        engine::WebRequest::SetHttpTransport(nullptr);
        engine::Paths::SetDataDir(savedDataDir);
        SingletonRegistry::ResetAllForTesting();
    }
    void Put(const std::string& path, const std::string& text) {
        engine::FileSystem::CreateDirectories(fs::path(dir.File(path)).parent_path().string());
        // A failed assertion returns from this helper only; the test is marked as failed but its
        // body goes on.
        ASSERT_TRUE(engine::FileSystem::WriteText(dir.File(path), text));
    }
    // Steps frames with the wall clock running, so work on other threads can arrive.
    template <class Condition>
    bool StepUntil(Condition condition, int seconds = 20) {
        // The limit is in real time, not game time: each pass advances the game by 1/60 s but
        // sleeps about 2 ms, so the two clocks drift apart.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    std::string ActiveScene() const { return engine.ActiveScene() ? engine.ActiveScene()->name() : ""; }

    // Declared ahead of the engine and so destroyed after it: the folder outlives whatever the
    // engine still has open in it.
    testsupport::TempDir dir;
    engine::Engine engine;
    std::string savedDataDir;
    // Not owned here; the component belongs to the persistent object made in SetUp.
    SceneMgrBehaviour* mgr = nullptr;
};

TEST_F(SceneMgrBehaviourTest, InBundleModeAsynchronousLoadsOpenTheSceneArchiveOnceAndReadTheirScenesFromIt) {
    AppBaseDataVO::Ins().ResLoadType = ResLoadType::AssetBundle;
    AssetBundleLoader& loader = AssetBundleLoader::Ins();
    loader.ServeResources(engine.GetService<engine::Resources>());
    // Taken after ServeResources, so files opened while hooking up the loader do not count against
    // the scene loads.
    const int opened = loader.FilesOpened();

    struct Case { ScenesOption scene; const char* name; const char* root; };
    const Case kCases[] = {{ScenesOption::Hall, "Hall", "HallFromTheArchive"},
                           {ScenesOption::Login, "Login", "LoginFromTheArchive"}};
    for (const Case& c : kCases) {
        mgr->LoadSceneAsync(c.scene);
        // Checked before any frame is stepped: the archive must be in place by the time
        // LoadSceneAsync returns.
        ASSERT_TRUE(mgr->ScenesAssetBundle) << c.name;
        // Asking the loader again has to give the same bundle; a second opening would also show in
        // the count at the end.
        EXPECT_EQ(mgr->ScenesAssetBundle, loader.LoadScenesAsset(SceneMgrBehaviour::SCENES_BUNDLE));
        ASSERT_TRUE(StepUntil([&] { return !mgr->IsLoading() && ActiveScene() == c.name; }, 5)) << c.name;
        // This root name is found only in the bundled scene, so it proves where the scene was read
        // from.
        EXPECT_TRUE(engine::GameObject::Find(std::string(c.root))) << c.name;
    }
    EXPECT_EQ(loader.FilesOpened(), opened + 1) << "the scene archive is opened once, and nothing else";
}

TEST_F(SceneMgrBehaviourTest, InResourceModeNoArchiveIsOpened) {
    AppBaseDataVO::Ins().ResLoadType = ResLoadType::Resource;
    // Its root is named differently from the bundled Hall, so a scene read from the wrong place
    // would be noticed.
    Put("loose/Scenes/Hall.scene", "[{\"name\": \"LooseHall\"}]");
    mgr->LoadSceneAsync(ScenesOption::Hall);
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Hall"; }, 5));
    EXPECT_TRUE(engine::GameObject::Find(std::string("LooseHall")));
    EXPECT_FALSE(mgr->ScenesAssetBundle);
    EXPECT_EQ(AssetBundleLoader::Ins().FilesOpened(), 0);
}

// Either way of changing the scene stops a content update on its way; what was downloaded so
// far never reaches the device's content, and the server's list is not written.
TEST_F(SceneMgrBehaviourTest, EverySceneChangeStopsAContentUpdateAndNothingIsLeftHalfInstalled) {
    AppBaseDataVO::Ins().ResLoadType = ResLoadType::Resource;
    Put("loose/Scenes/Hall.scene", "[{\"name\": \"LooseHall\"}]");
    // The fixed seed gives the same bytes on each run. Random data hardly compresses, so each
    // bundle keeps close to its 307,200 bytes, and at 150k (153,600 bytes) a second it needs about
    // 2 s.
    std::mt19937 random(11);
    for (int i = 0; i < 4; ++i) {
        std::string blob(300 * 1024, '\0');
        for (char& c : blob) c = static_cast<char>(random());
        Put("content/Group" + std::to_string(i) + "/blob.bin", blob);
    }
    ASSERT_TRUE(BundleBuilder::Build(dir.File("content"), dir.File("www"), CUBEPAIRS_VERSION));
    // About 2 s a bundle, so the change comes while every download is on its way.
    ContentServer server(dir.File("www"), dir.File("nginx"), "location /Windows/ { limit_rate 150k; }");
    ASSERT_TRUE(server.Running()) << server.Error();
    engine::WebRequest::SetHttpTransport(std::make_unique<engine::CurlTransport>());
    const std::string device = dir.File("data/Android");

    struct Case { const char* how; bool async; };
    const Case kCases[] = {{"LoadScene", false}, {"LoadSceneAsync", true}};
    for (const Case& c : kCases) {
        // Clears what the previous case left behind, so that each way of changing scene starts
        // from an empty device.
        fs::remove_all(dir.File("data"));
        UpdateHelper& helper = UpdateHelper::Ins();
        UpdateHelper::AssetUrl = server.PlainUrl();
        // Stays at -1 unless the finish callback runs, which is how silence is recognised below.
        int code = -1;
        float progress = 0.0f;
        helper.CheckAsset(0, [&](float p) { progress = p; }, [&](int result) { code = result; }, -1);
        // Waiting for the first progress makes sure that transfers are really running; a scene
        // change before that would prove little.
        ASSERT_TRUE(StepUntil([&] { return progress > 0.0f; })) << c.how << ": the downloads never started";
        ASSERT_TRUE(helper.IsUse());

        if (c.async)
            mgr->LoadSceneAsync(ScenesOption::Hall);
        else
            mgr->LoadScene(ScenesOption::Hall);
        // No frame has passed since the scene change, so the update must be stopped inside the
        // call itself, for both ways of loading.
        EXPECT_FALSE(helper.IsUse()) << c.how;

        // The abandoned transfers delete their partial files once the transport notices.
        auto partial = [&] {
            // Files vanish while this walk is going on, so errors are collected in the code
            // instead of thrown; an error, or a missing folder, ends the walk with nothing found.
            std::error_code ec;
            for (auto it = fs::recursive_directory_iterator(device, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec))
                if (it->path().extension() == ".download") return true;
            return false;
        };
        EXPECT_TRUE(StepUntil([&] { return !partial(); }, 10)) << c.how << ": partial downloads stayed";
        // Half a second of further frames gives a late callback or a delayed install the chance to
        // show itself before the checks.
        engine.StepFrames(30, 1.0f / 60.0f);
        EXPECT_EQ(ActiveScene(), "Hall") << c.how;
        EXPECT_EQ(code, -1) << c.how << ": a stopped update reports nothing";
        EXPECT_FALSE(engine::FileSystem::Exists(device + "/" + UpdateHelper::ConfigName)) << c.how;
        // The list must not be left under its temporary name either, where a later start could
        // find it.
        EXPECT_FALSE(engine::FileSystem::Exists(device + "/" + UpdateHelper::ConfigName + ".pending")) << c.how;
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(engine::FileSystem::Exists(device + "/group" + std::to_string(i) + ".ab")) << c.how << " " << i;
    }
}

}  // namespace
