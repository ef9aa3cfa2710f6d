/*
 * Checks the content updater from its path and version rules up to whole updates against a local
 * content server. The fixture builds bundles and their list into a web folder, serves it, and
 * points the updater at a device folder inside the same temporary directory. A test usually
 * changes the sources or the list, takes a new updater from Fresh(), and lets Run() step the
 * engine until a finish code arrives; then it compares the device files with the list. Singletons,
 * the data folder and the HTTP transport are process-wide state, so SetUp installs them, TearDown
 * puts them back, and Fresh() must come before each new update.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/crypto/Md5.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/WebRequest.h"
#include "support/TempDir.h"
#include "engine/scene/GameObject.h"
#include "framework/messaging/Singleton.h"
#include "framework/res/BundleBuilder.h"
#include "framework/res/PathTool.h"
#include "framework/res/UpdateHelper.h"
#include "framework/res/VersionInfo.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "support/ContentServer.h"

using namespace Vudura;
namespace fs = std::filesystem;

namespace {

// An empty component: the routine manager needs a behaviour on a live object to run its routines
// on, and this one brings no behaviour of its own.
class Host : public engine::Component {};

// The third argument of Compare picks the group, here 0. a.ab has the same MD5 on both sides and
// is not downloaded, b.ab is new and is, and other.ab belongs to group 2, so it appears neither in
// the downloads nor in the merged list.
TEST(UpdateHelperRules, ComparisonAndMergeKeepDeviceOrderAndOneGroup) {
    VersionInfo device{"1.0.0", {{1, "ui/a.ab", "X", 0, 10}}};
    VersionInfo server{"1.0.1", {{5, "ui/a.ab", "X", 0, 10}, {6, "ui/b.ab", "Y", 0, 20}, {7, "other.ab", "Z", 2, 30}}};
    std::vector<AssetBundleInfo> downloads;
    VersionInfo merged;
    UpdateHelper::Compare(device, server, 0, downloads, merged);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].Path, "ui/b.ab");
    ASSERT_EQ(merged.Configs.size(), 2u);
    EXPECT_EQ(merged.Configs[0].Path, "ui/a.ab");
    EXPECT_EQ(merged.Configs[0].Id, 1) << "a device entry keeps its Id";
    EXPECT_EQ(merged.Configs[1].Path, "ui/b.ab");
    EXPECT_EQ(merged.Version, "1.0.1");

    // Only the last parts of the versions are compared.
    auto v = UpdateHelper::SplitVersion("2.0.4");
    // "2.0.4" gives the pair (2, 4), so the 0 in the middle is dropped. A string without a dot and
    // one with a part that is not a number give no value at all.
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, std::make_pair(2, 4));
    EXPECT_FALSE(UpdateHelper::SplitVersion("3"));
    EXPECT_FALSE(UpdateHelper::SplitVersion("1.x"));
}

TEST(UpdateHelperRules, PathsThatWouldLeaveThePersistentFolderAreRefused) {
    struct Case { std::string path; bool safe; };
    // The length 3 keeps the zero byte inside the string; without it the constructor would stop at
    // "a", which is an acceptable path. "./a.ab" is refused although it would resolve inside the
    // folder, and a lone directory name such as "Android" passes.
    const Case kCases[] = {{"ui/a.ab", true},         {"Android", true},       {"../evil.ab", false},
                           {"ui/../../evil", false},  {"/etc/passwd", false},  {"ui\\a.ab", false},
                           {"C:/x.ab", false},        {std::string("a\0b", 3), false},
                           {"", false},               {"./a.ab", false}};
    for (const auto& c : kCases) EXPECT_EQ(UpdateHelper::IsSafeContentPath(c.path), c.safe) << c.path;
}

class UpdateHelperTest : public ::testing::Test {
protected:
    // Runs in dependency order: singletons are emptied before the routine host is set, the bundles
    // are built before the server starts on their folder, and the transport needs the running
    // server's CA file. If the server does not start, the fatal assertion ends SetUp and the test
    // body is skipped.
    void SetUp() override {
        SingletonRegistry::ResetAllForTesting();
        SimpleRoutineMgr::Ins().SetBehaviour(engine::GameObject::Create("RoutineHost")->AddComponent<Host>());
        // The data folder is a process-wide setting, so the old value is kept for TearDown to
        // restore.
        savedDataDir = engine::Paths::DataDir();
        engine::Paths::SetDataDir(dir.File("data"));
        PathTool::SetStreamingAssetsRoot(dir.File("shipped"));
        // Fifteen groups are more than the eleven downloads that may run at once, so the limit can
        // be seen in the log.
        for (int i = 0; i < 15; ++i) Put("assets/Group" + std::to_string(i) + "/item.txt", "item " + std::to_string(i));
        Build();
        server = std::make_unique<ContentServer>(dir.File("www"), dir.File("nginx"));
        ASSERT_TRUE(server->Running()) << server->Error();
        engine::CurlTransport::Options options;
        options.caFile = server->CaFile();
        engine::WebRequest::SetHttpTransport(std::make_unique<engine::CurlTransport>(options));
        UpdateHelper::AssetUrl = server->PlainUrl();
    }
    // The transport goes first, while the server member is still alive; the server is destroyed
    // only with the fixture, after TearDown.
    void TearDown() override {
        engine::WebRequest::SetHttpTransport(nullptr);
        engine::Paths::SetDataDir(savedDataDir);
        SingletonRegistry::ResetAllForTesting();
    }
    // Takes a path below the temporary directory and creates the parent folders first. A failed
    // assertion in here leaves only this helper, so the test goes on but is marked as failed.
    void Put(const std::string& path, const std::string& text) {
        engine::FileSystem::CreateDirectories(fs::path(dir.File(path)).parent_path().string());
        ASSERT_TRUE(engine::FileSystem::WriteText(dir.File(path), text));
    }
    // Each folder below assets becomes one bundle with a lower-case name: Group3 turns into
    // group3.ab. The list is written again too, so edits made by SetServerList are lost after a
    // Build.
    void Build() { ASSERT_TRUE(BundleBuilder::Build(dir.File("assets"), dir.File("www"), CUBEPAIRS_VERSION)); }
    // Reads the list back from the web folder each time, so it also shows what SetServerList put
    // there. Both optional results are dereferenced, which requires that Build has already written
    // a valid list.
    VersionInfo ServerList() {
        return *VersionInfo::Parse(*engine::FileSystem::ReadText(dir.File("www/Windows/Config.txt")), "server");
    }
    // Replaces the list only and leaves the bundles as they are, which is how a test makes the two
    // disagree.
    void SetServerList(const VersionInfo& list) {
        ASSERT_TRUE(engine::FileSystem::WriteText(dir.File("www/Windows/Config.txt"), list.ToJson()));
    }
    // A fresh updater, as after a restart: both lists are read again.
    UpdateHelper& Fresh() {
        // The reset discards the updater and the routine manager's host, so the host must be set
        // again before CheckAsset can run. The address is taken from the current server, which
        // matters after ServeASlowBundle has replaced it. The short first pause lets a file fail
        // five times well within Run's deadline.
        SingletonRegistry::ResetAllForTesting();
        SimpleRoutineMgr::Ins().SetBehaviour(engine::GameObject::Create("RoutineHost")->AddComponent<Host>());
        PathTool::SetStreamingAssetsRoot(dir.File("shipped"));
        UpdateHelper::AssetUrl = server->PlainUrl();
        UpdateHelper::Ins().firstRetryPause = 0.02f;
        return UpdateHelper::Ins();
    }
    // Returns the finish code: 0 when nothing had to be done, 1 when the update was installed, 3
    // when it failed. These are all non-negative, so -1 means that no code came within 30 seconds.
    int Run(UpdateHelper& helper, std::vector<float>* progress = nullptr, float outTimer = -1) {
        int code = -1;
        helper.CheckAsset(0, [&](float p) { if (progress) progress->push_back(p); }, [&](int c) { code = c; }, outTimer);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (code < 0 && std::chrono::steady_clock::now() < deadline) {
            // Each pass advances game time by about 16.7 ms but sleeps for only 2 ms, so game time
            // usually runs ahead of real time. The sleep gives the transport and the server time
            // to work.
            engine.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return code;
    }
    // The device keeps its files below Android while the server offers them below Windows, so the
    // two folders must not be mixed up when paths are compared.
    std::string DeviceFile(const std::string& path) { return dir.File("data/Android/" + path); }
    // A bundle that cannot be compressed, served slowly (about 2 s a download), so a test can
    // act while it is on its way.
    void ServeASlowBundle() {
        // The fixed seed gives the same bytes on every run. Random bytes do not shrink, so the
        // bundle stays near 600 KiB, and at 300 KiB a second the transfer lasts about 2 s.
        std::mt19937 random(7);
        std::string blob(600 * 1024, '\0');
        for (char& c : blob) c = static_cast<char>(random());
        Put("assets/Slow/blob.bin", blob);
        Build();
        // Assigning the new server directly would construct it while the old one was still
        // running; the reset ends the old one first. A test must call Fresh() afterwards to pick
        // up the new address.
        server.reset();
        server = std::make_unique<ContentServer>(dir.File("www"), dir.File("nginx-slow"),
                                                 "location = /Windows/slow.ab { limit_rate 300k; }");
        ASSERT_TRUE(server->Running()) << server->Error();
    }
    // The server's worker processes (the master's children), which serve the connections.
    std::vector<pid_t> Workers() const {
        std::vector<pid_t> workers;
        for (const auto& item : fs::directory_iterator("/proc")) {
            std::ifstream stat(item.path() / "stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            // The process name stands in parentheses and may itself contain spaces or brackets, so
            // parsing starts after the last one. From "812 (nginx) S 800 ..." this reads state S
            // and parent 800.
            std::size_t close = line.rfind(')');
            if (close == std::string::npos) continue;
            char state = 0;
            int parent = 0;
            if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == server->MasterPid())
                workers.push_back(std::stoi(item.path().filename().string()));
        }
        return workers;
    }
    // A missing file counts as 0 bytes. Without the check of ec, file_size would report the
    // largest possible value, and a test waiting for a minimum size would fire at once.
    std::uintmax_t StagedSize(const std::string& path) {
        std::error_code ec;
        auto size = fs::file_size(UpdateHelper::StagingPath(path) + ".download", ec);
        return ec ? 0 : size;
    }

    // Declared first and therefore destroyed last, after the server that works in folders below
    // it.
    testsupport::TempDir dir;
    engine::Engine engine;
    std::unique_ptr<ContentServer> server;
    std::string savedDataDir;
};

TEST_F(UpdateHelperTest, AnEmptyDeviceGetsEverythingElevenAtATime) {
    engine::ScopedLogCapture log;
    std::vector<float> progress;
    EXPECT_EQ(Run(Fresh(), &progress), 1);
    VersionInfo list = ServerList();
    for (const AssetBundleInfo& e : list.Configs) {
        // A missing file yields an empty string, which differs from the listed MD5, so absence
        // fails the comparison instead of dereferencing nothing.
        EXPECT_EQ(engine::Md5::OfFile(DeviceFile(e.Path)).value_or(""), e.MD5) << e.Path;
        EXPECT_FALSE(engine::FileSystem::Exists(DeviceFile(e.Path) + ".download"));
    }
    EXPECT_EQ(engine::FileSystem::ReadText(DeviceFile("Config.txt")).value_or(""), list.ToJson());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);

    int startedBeforeFirstDone = 0;
    // The log keeps the order of events, so counting the start lines up to the first completion
    // line gives the number of downloads begun together. The comparison adds 1 for a start line
    // and 0 for another.
    for (const auto& [level, line] : log.Lines()) {
        if (line.find("资源下载完成 : ") != std::string::npos) break;
        startedBeforeFirstDone += line.find("开始下载网络资源!  : ") != std::string::npos;
    }
    EXPECT_EQ(startedBeforeFirstDone, 11);

    // Nothing changed on the server: nothing to do.
    EXPECT_EQ(Run(Fresh()), 0);
}

TEST_F(UpdateHelperTest, OnlyChangedBundlesComeAgain) {
    ASSERT_EQ(Run(Fresh()), 1);
    Put("assets/Group3/item.txt", "changed three");
    Put("assets/Group7/item.txt", "changed seven");
    Build();
    std::vector<std::string> installed;
    UpdateHelper& helper = Fresh();
    // The hook collects the path of each installed file. Downloads may finish in a different order
    // from run to run, hence the sort before the comparison.
    helper.onFileInstalled = [&](const std::string& path) { installed.push_back(path); };
    EXPECT_EQ(Run(helper), 1);
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(installed, (std::vector<std::string>{"group3.ab", "group7.ab"}));
}

TEST_F(UpdateHelperTest, ABadFileIsNeverInstalledAndTheOldListStays) {
    ASSERT_EQ(Run(Fresh()), 1);
    const std::string oldList = *engine::FileSystem::ReadText(DeviceFile("Config.txt"));
    const std::string oldBundle = *engine::FileSystem::ReadText(DeviceFile("group2.ab"));
    Put("assets/Group2/item.txt", "changed two");
    Build();
    // The bundle on the server is intact, but its entry now names an MD5 that the bundle does not
    // have. The download therefore succeeds and the check of its content fails on each attempt,
    // until the update ends with code 3.
    VersionInfo list = ServerList();
    for (auto& e : list.Configs)
        if (e.Path == "group2.ab") e.MD5 = "00000000000000000000000000000000";
    SetServerList(list);

    engine::ScopedLogCapture log;
    EXPECT_EQ(Run(Fresh()), 3);
    EXPECT_EQ(*engine::FileSystem::ReadText(DeviceFile("group2.ab")), oldBundle);
    EXPECT_FALSE(engine::FileSystem::Exists(DeviceFile("group2.ab.download")));
    EXPECT_EQ(*engine::FileSystem::ReadText(DeviceFile("Config.txt")), oldList);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "failed 5 times"));
}

TEST_F(UpdateHelperTest, MissingFilesAndTraversalPathsEndTheUpdateSafely) {
    VersionInfo list = ServerList();
    // Copying a real entry keeps its MD5 and size valid, so the path is the only reason for a
    // refusal.
    AssetBundleInfo evil = list.Configs[1];
    for (const char* path : {"../escaped.ab", "/tmp/abs.ab", "sub\\x.ab"}) {
        evil.Path = path;
        list.Configs.push_back(evil);
    }
    SetServerList(list);
    engine::ScopedLogCapture log;
    EXPECT_EQ(Run(Fresh()), 1) << "the refused entries are left out, the rest is installed";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused entry \"../escaped.ab\""));
    EXPECT_FALSE(engine::FileSystem::Exists(dir.File("data/escaped.ab")));
    std::string written = *engine::FileSystem::ReadText(DeviceFile("Config.txt"));
    EXPECT_EQ(written.find("escaped"), std::string::npos);

    // A file the list names but the server does not have: retried, then code 3.
    list = ServerList();
    // The list read back still holds the three refused entries, and the other bundles are
    // installed already. The missing file is thus what turns the result from 1 into 3.
    list.Configs.push_back({99, "gone.ab", "abc", 0, 5});
    SetServerList(list);
    EXPECT_EQ(Run(Fresh()), 3);
    EXPECT_FALSE(engine::FileSystem::Exists(DeviceFile("gone.ab")));
}

TEST_F(UpdateHelperTest, ASceneChangeStopsTheUpdateWithoutACode) {
    UpdateHelper& helper = Fresh();
    int code = -1;
    helper.CheckAsset(0, nullptr, [&](int c) { code = c; }, -1);
    // Three frames start the update before it is stopped. The 60 frames afterwards give a late
    // callback a full second of game time to show up, and code must still be -1.
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
    helper.ChangeScenesHandle();
    EXPECT_FALSE(helper.IsUse());
    for (int i = 0; i < 60; ++i) {
        engine.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(code, -1);
    EXPECT_FALSE(engine::FileSystem::Exists(DeviceFile("Config.txt")));
}

TEST_F(UpdateHelperTest, KilledMidUpdateTheDeviceHoldsTheOldContentOrTheNew) {
    ASSERT_EQ(Run(Fresh()), 1);
    const std::string oldList = *engine::FileSystem::ReadText(DeviceFile("Config.txt"));
    fs::copy(dir.File("data"), dir.File("keep"), fs::copy_options::recursive);
    for (int i = 0; i < 15; ++i) Put("assets/Group" + std::to_string(i) + "/item.txt", "new " + std::to_string(i));
    Build();
    // Taken through ToJson, the form in which the device writes its list, so the two texts can be
    // compared directly.
    const std::string newList = ServerList().ToJson();
    // The child makes its own transport thread; the parent's must be gone before the fork.
    engine::WebRequest::SetHttpTransport(nullptr);

    for (int round = 0; round < 12; ++round) {
        // Back to the old content before each round.
        fs::remove_all(dir.File("data"));
        fs::copy(dir.File("keep"), dir.File("data"), fs::copy_options::recursive);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // Only the forking thread exists in the child, so it needs a transport of its own. _exit
        // skips the destructors, which would otherwise stop the parent's server and clear the
        // shared temporary directory.
        if (child == 0) {
            engine::CurlTransport::Options options;
            options.caFile = server->CaFile();
            engine::WebRequest::SetHttpTransport(std::make_unique<engine::CurlTransport>(options));
            _exit(Run(Fresh()) == 1 ? 0 : 1);
        }
        // The delay grows from 5 ms in round 0 to 137 ms in round 11, which spreads the kill over
        // different stages of the update.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 12));
        // A child that has already finished remains a zombie until waitpid, so its pid cannot have
        // passed to another process.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        // Recovery has to run before the check, as it would at the next start. Afterwards the list
        // must be exactly the old or the new one, and the files must match whichever it is; a new
        // list over old bundles would fail on the MD5.
        UpdateHelper::RecoverInterruptedUpdate();
        std::string list = engine::FileSystem::ReadText(DeviceFile("Config.txt")).value_or("");
        ASSERT_TRUE(list == oldList || list == newList) << "round " << round;
        const VersionInfo device = *VersionInfo::Parse(list, "device");
        for (const AssetBundleInfo& e : device.Configs)
            EXPECT_EQ(engine::Md5::OfFile(DeviceFile(e.Path)).value_or(""), e.MD5) << "round " << round << ": " << e.Path;
    }
}

TEST_F(UpdateHelperTest, AConnectionDroppedHalfWayIsRetriedAndOnlyTheWholeFileInstalled) {
    ServeASlowBundle();
    const std::string expected = [&] {
        for (const AssetBundleInfo& e : ServerList().Configs)
            if (e.Path == "slow.ab") return e.MD5;
        return std::string();
    }();
    ASSERT_FALSE(expected.empty());
    engine::ScopedLogCapture log;
    UpdateHelper& helper = Fresh();
    int code = -1;
    // Started by hand instead of through Run(), because the loop below has to act in the middle of
    // the download.
    helper.CheckAsset(0, nullptr, [&](int c) { code = c; }, -1);
    bool killed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (code < 0 && std::chrono::steady_clock::now() < deadline) {
        engine.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Part of the body is on the disk: the worker dies with the connection open (its master
        // starts another, as after a crash).
        if (!killed && StagedSize("slow.ab") > 64 * 1024) {
            for (pid_t worker : Workers()) kill(worker, SIGKILL);
            killed = true;
            EXPECT_FALSE(engine::FileSystem::Exists(DeviceFile("slow.ab"))) << "a part is never installed";
        }
    }
    ASSERT_TRUE(killed) << "the download never got under way";
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Down Load File Is Error: " + server->PlainUrl() + "Windows/slow.ab"));
    EXPECT_EQ(engine::Md5::OfFile(DeviceFile("slow.ab")).value_or(""), expected);
    EXPECT_EQ(StagedSize("slow.ab"), 0u);
}

TEST_F(UpdateHelperTest, OnlyAPositiveOutTimerSchedulesATimeOut) {
    ServeASlowBundle();
    struct Case { float outTimer; int code; };
    // A download takes seconds of game time here; a time-out of 0.2 s ends the update first.
    const Case kCases[] = {{-1.0f, 1}, {0.0f, 1}, {0.2f, 3}};
    for (const Case& c : kCases) {
        // Emptying the device makes each case download the slow bundle again; otherwise the second
        // case would find nothing to do and return 0.
        fs::remove_all(dir.File("data"));
        engine::ScopedLogCapture log;
        EXPECT_EQ(Run(Fresh(), nullptr, c.outTimer), c.code) << "outTimer " << c.outTimer;
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "资源更新超时!!!!!!"), c.code == 3) << "outTimer " << c.outTimer;
        EXPECT_EQ(engine::FileSystem::Exists(DeviceFile("Config.txt")), c.code == 1) << "outTimer " << c.outTimer;
    }
}

}  // namespace
