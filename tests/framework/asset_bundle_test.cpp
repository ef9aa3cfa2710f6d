/*
 * Builds a small asset tree into bundles in a temporary folder and reads it back through
 * AssetBundleLoader, both directly and as the source behind engine::Resources. The fixture treats
 * the build output as the shipped bundles and an empty data folder as the place for downloaded
 * ones, which are preferred when a bundle is opened. A bundle that is already open keeps serving
 * its old content until ReopenBundles is called. Asynchronous loads finish only when the engine
 * steps frames, so those tests request first, step, and then look at the results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/crypto/Md5.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/res/JsonAsset.h"
#include "engine/res/Resources.h"
#include "engine/res/SceneData.h"
#include "engine/res/TextAsset.h"
#include "support/TempDir.h"
#include "engine/scene/GameObject.h"
#include "framework/messaging/Singleton.h"
#include "framework/res/AssetBundleLoader.h"
#include "framework/res/BundleBuilder.h"
#include "framework/res/PathTool.h"
#include "framework/res/VersionInfo.h"
#include "framework/timing/SimpleRoutineMgr.h"

using namespace Vudura;
namespace fs = std::filesystem;

namespace {

// Has no behaviour of its own; SimpleRoutineMgr just needs a component to run its routines on.
class Host : public engine::Component {};

// Maps each file's path relative to root, written with forward slashes, to its bytes. Comparing
// two such maps checks file names and contents in one step, wherever the two trees lie.
std::map<std::string, std::vector<std::uint8_t>> ReadTree(const std::string& root) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.is_regular_file())
            files[fs::relative(item.path(), root).generic_string()] = *engine::FileSystem::ReadBytes(item.path().string());
    return files;
}

// Bundles names and contents in these tests follow from the files put here: HallView and Badge
// share a folder and so share ui/hall.ab, while readme lies at the top level and belongs to no
// folder.
class AssetBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the routine host is set, so that the manager used by the test is
        // the one that receives the host.
        SingletonRegistry::ResetAllForTesting();
        SimpleRoutineMgr::Ins().SetBehaviour(engine::GameObject::Create("RoutineHost")->AddComponent<Host>());
        // The data folder is a process-wide setting, so the old value is kept for TearDown to put
        // back.
        savedDataDir = engine::Paths::DataDir();
        Put("assets/Ui/Hall/HallView.json", "{\"view\":\"hall\"}");
        Put("assets/Ui/Hall/Badge.txt", "badge");
        Put("assets/Config/Shape.json", "[1,2,3]");
        Put("assets/Scenes/Loading.scene", "scene data");
        Put("assets/readme.txt", "top level");
        ASSERT_TRUE(BundleBuilder::Build(dir.File("assets"), dir.File("out"), "1.0.3"));
        PathTool::SetStreamingAssetsRoot(dir.File("out"));
        // Nothing exists in this folder yet, so loads fall back to the shipped bundles until a
        // test copies one in.
        engine::Paths::SetDataDir(dir.File("data"));
    }
    void TearDown() override {
        engine::Paths::SetDataDir(savedDataDir);
        SingletonRegistry::ResetAllForTesting();
    }
    // Paths are relative to the temporary folder, and parent folders are made as needed. A failed
    // ASSERT in here only leaves this helper; the calling test is marked as failed but runs on.
    void Put(const std::string& path, const std::string& text) {
        engine::FileSystem::CreateDirectories(fs::path(dir.File(path)).parent_path().string());
        ASSERT_TRUE(engine::FileSystem::WriteText(dir.File(path), text));
    }

    // Declared before the engine so that it is destroyed after it: the folder still exists while
    // the engine shuts down.
    testsupport::TempDir dir;
    engine::Engine engine;
    std::string savedDataDir;
};

TEST(AssetBundleNaming, FolderIsTheBundleAndTheLastPartTheAsset) {
    struct Case { const char* path; const char* asset; const char* bundle; };
    // The path is cut at its last slash: "a/b/c" gives asset "c" and bundle "a/b" plus ".ab".
    // Without a slash, "solo" names both the asset and the bundle, and no suffix is added.
    const Case kCases[] = {{"ui/hall/hallview", "hallview", "ui/hall.ab"}, {"a/b/c", "c", "a/b.ab"}, {"solo", "solo", "solo"}};
    for (const auto& c : kCases) {
        std::string asset, bundle;
        AssetBundleLoader::GetFileNameOrAbName(c.path, asset, bundle);
        EXPECT_EQ(asset, c.asset) << c.path;
        EXPECT_EQ(bundle, c.bundle) << c.path;
    }
    EXPECT_EQ(PathTool::GetDirectoryPath("a/b/c"), "a/b");
    EXPECT_EQ(PathTool::GetDirectoryPath("c"), "");
    EXPECT_EQ(PathTool::GetAppPlatformPath(PathTool::RuntimePlatform::Desktop), "Windows");
}

TEST_F(AssetBundleTest, TheBuildIsByteIdenticalAndItsListTellsTheTruth) {
    // The same input and version go to a second folder, so any dependence on the output path, the
    // time or the order of directory listing would show up as a difference.
    ASSERT_TRUE(BundleBuilder::Build(dir.File("assets"), dir.File("again"), "1.0.3"));
    auto first = ReadTree(dir.File("out"));
    EXPECT_EQ(first, ReadTree(dir.File("again")));
    for (const char* platform : {"Android", "IPhone", "Windows"}) EXPECT_TRUE(first.count(std::string(platform) + "/Config.txt"));

    std::optional<VersionInfo> list = VersionInfo::Parse(engine::FileSystem::ReadText(dir.File("out/Android/Config.txt")).value_or(""), "test");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Version, "1.0.3");
    std::vector<std::string> paths;
    for (const AssetBundleInfo& e : list->Configs) {
        paths.push_back(e.Path);
        // Listed paths are relative to the platform folder, hence the prefix. Using at() makes an
        // entry without a matching file fail the test.
        const auto& bytes = first.at("Android/" + e.Path);
        EXPECT_EQ(e.MD5, engine::Md5::Of(bytes)) << e.Path;
        EXPECT_EQ(e.NSize, static_cast<int>(bytes.size())) << e.Path;
    }
    // The list is in byte order, which puts the capital A of "Android" before the lower-case
    // names. Bundle names are lower case whatever the case of the source folders.
    EXPECT_EQ(paths, (std::vector<std::string>{"Android", "common/scenes.u3d", "config.ab", "readme", "scenes.ab", "ui/hall.ab"}));
}

TEST_F(AssetBundleTest, AssetsLoadByMixedCasePathAndThePersistentCopyWins) {
    AssetBundleLoader& loader = AssetBundleLoader::Ins();
    std::shared_ptr<engine::TextAsset> view = loader.ABLoader("Ui/Hall/HallView");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->text(), "{\"view\":\"hall\"}");
    ASSERT_TRUE(loader.ABLoader("readme"));
    EXPECT_EQ(loader.ABLoader("readme")->text(), "top level");
    EXPECT_TRUE(loader.LoadScenesAsset("Scenes")->LoadText("loading"));

    // A downloaded copy of config.ab in the persistent folder is read instead of the shipped one.
    Put("assets2/Config/Shape.json", "[9]");
    ASSERT_TRUE(BundleBuilder::Build(dir.File("assets2"), dir.File("out2"), "1.0.4"));
    engine::FileSystem::CreateDirectories(dir.File("data/Android"));
    // The copy has to sit under the platform folder with the same relative path as the shipped
    // bundle. Nothing above has asked for config.ab, so its first request already finds the copy
    // without ReopenBundles.
    fs::copy_file(dir.File("out2/Android/config.ab"), dir.File("data/Android/config.ab"));
    EXPECT_EQ(loader.ABLoader("Config/Shape")->text(), "[9]");

    engine::ScopedLogCapture log;
    EXPECT_FALSE(loader.ABLoader("nope/thing"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "资源 为空，无法加载!!!!!!!"));
}

TEST_F(AssetBundleTest, AsynchronousLoadsShareOneOpeningAndEachGetsItsOwnAsset) {
    AssetBundleLoader& loader = AssetBundleLoader::Ins();
    // The manifest is loaded up front so that opening it is not counted in the difference taken
    // below.
    loader.LoadManifest();
    const int before = loader.FilesOpened();
    AssetBundleLoader::BundlePtr a, b;
    loader.LoadAsynAssetBundle("ui/hall.ab", [&](auto bundle) { a = bundle; });
    // The second request arrives while the first is still pending. It must join that one: both
    // callbacks get the same bundle and the file count rises by one, not two.
    loader.LoadAsynAssetBundle("ui/hall.ab", [&](auto bundle) { b = bundle; });
    // The callback has not run inside the call itself; it takes the frames stepped next.
    EXPECT_FALSE(a);
    engine.StepFrames(3, 1.0f / 60.0f);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(loader.FilesOpened(), before + 1);

    std::shared_ptr<engine::TextAsset> config, shape;
    loader.ABAysnLoader("Config/Shape", [&](auto asset) { shape = asset; });
    // The spelling differs only in case, so both requests mean the same asset in the same bundle,
    // yet two separate objects come back.
    loader.ABAysnLoader("config/shape", [&](auto asset) { config = asset; });
    std::shared_ptr<engine::TextAsset> view, badge;
    // Two different assets wait on one bundle here, and each callback must get the asset it asked
    // for rather than the other's.
    loader.ABAysnLoader("Ui/Hall/HallView", [&](auto asset) { view = asset; });
    loader.ABAysnLoader("Ui/Hall/Badge", [&](auto asset) { badge = asset; });
    engine.StepFrames(3, 1.0f / 60.0f);
    ASSERT_TRUE(view && badge && shape && config);
    EXPECT_EQ(view->text(), "{\"view\":\"hall\"}");
    EXPECT_EQ(badge->text(), "badge");
    EXPECT_EQ(shape->text(), "[1,2,3]");
    EXPECT_NE(shape, config) << "each request gets an asset of its own";
}

TEST_F(AssetBundleTest, TheResourceStoreReadsFromTheBundlesAloneAndNoKeyIsPacked) {
    Put("assets/Scenes/Empty.scene", "[]");
    Put("assets/Config/settings.json", "{\"SKey\": \"not for the server\"}");
    // SetUp has already built the first tree, so the two added files reach the bundles only
    // through this second build into the same folder.
    ASSERT_TRUE(BundleBuilder::Build(dir.File("assets"), dir.File("out"), "1.0.3"));
    // Loose files the store could reach by its root, if it looked there.
    Put("assets/Loose/Only.txt", "loose");
    engine::Resources& store = engine.GetService<engine::Resources>();
    // The root points at the real source files on purpose: if the store fell back to it,
    // Loose/Only would load and the check below would fail.
    store.SetRoot(dir.File("assets"));
    AssetBundleLoader::Ins().ServeResources(store);

    std::shared_ptr<engine::TextAsset> badge = store.Load<engine::TextAsset>("Ui/Hall/Badge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->text(), "badge");
    ASSERT_TRUE(store.LoadJson("config/SHAPE"));
    EXPECT_EQ(store.LoadJson("Config/Shape")->dump(), "[1,2,3]");
    EXPECT_TRUE(store.Load<engine::SceneData>("Scenes/Empty")) << "scenes come from the scene archive";
    EXPECT_EQ(store.Load<engine::TextAsset>("readme")->text(), "top level");
    {
        engine::ScopedLogCapture log;
        // The two misses differ: no bundle was built for the Loose folder, whereas ui/hall.ab
        // exists but has no such asset.
        EXPECT_FALSE(store.Load<engine::TextAsset>("Loose/Only"));
        EXPECT_FALSE(store.Load<engine::TextAsset>("Ui/Hall/Nothing"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Ui/Hall/Nothing"));
    }
    EXPECT_FALSE(store.Load<engine::TextAsset>("Config/settings"));
    // Asking the bundle itself shows that the file was left out at build time, not merely refused
    // by the store.
    EXPECT_FALSE(AssetBundleLoader::Ins().LoadAssetBundle("config.ab")->Has("settings.json"));

    // A downloaded bundle replaces the shipped one once the loader reopens its bundles.
    Put("assets2/Config/Shape.json", "[7]");
    ASSERT_TRUE(BundleBuilder::Build(dir.File("assets2"), dir.File("out2"), "1.0.4"));
    engine::FileSystem::CreateDirectories(dir.File("data/Android"));
    fs::copy_file(dir.File("out2/Android/config.ab"), dir.File("data/Android/config.ab"));
    // config.ab was opened by the earlier loads, so the store still answers from the shipped
    // content although the new copy is on disk.
    EXPECT_EQ(store.LoadJson("Config/Shape")->dump(), "[1,2,3]");
    AssetBundleLoader::Ins().ReopenBundles();
    EXPECT_EQ(store.LoadJson("Config/Shape")->dump(), "[7]");

    // Without a source the store reads from its root folder again, which makes the loose file
    // reachable.
    store.SetSource(nullptr);
    EXPECT_EQ(store.Load<engine::TextAsset>("Loose/Only")->text(), "loose");
}

}  // namespace
