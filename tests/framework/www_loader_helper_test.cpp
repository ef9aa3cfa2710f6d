/*
 * Exercises the download helpers against a real local HTTP server, over plain HTTP and TLS. The
 * fixture writes the files to be served, starts the server on them and then installs a curl
 * transport that knows the server's CA file. The tests start requests whose callbacks change local
 * variables, run frames until those variables show an answer, and then check them. Because
 * callbacks capture locals by reference, a test has to see its requests finish before its body
 * returns.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/WebRequest.h"
#include "support/TempDir.h"
#include "engine/scene/GameObject.h"
#include "framework/messaging/Singleton.h"
#include "framework/net/AddressEcho.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/res/HttpTool.h"
#include "framework/res/WWWLoaderHelper.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "support/ContentServer.h"

using namespace Vudura;

namespace {

class Host : public engine::Component {};

// The /ip body ends in a newline, while the address test expects RealIp without one, so trimming
// is covered too.
const std::string kRoutes =
    "    location = /ip { default_type text/plain; return 200 \"203.0.113.7\\n\"; }\n"
    "    location = /page { default_type text/html; return 200 \"<html>no address here</html>\"; }\n"
    "    location /slow/ { limit_rate 20k; }\n";

class WWWLoaderHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        SingletonRegistry::ResetAllForTesting();
        // Has to follow the reset, so that the host is set on the manager the test will use.
        SimpleRoutineMgr::Ins().SetBehaviour(engine::GameObject::Create("RoutineHost")->AddComponent<Host>());
        // Creates www as well as www/slow, so the writes below have their folders.
        std::filesystem::create_directories(dir.File("www/slow"));
        engine::FileSystem::WriteText(dir.File("www/hello.txt"), "hello\n");
        engine::FileSystem::WriteText(dir.File("www/slow/twenty.bin"), std::string(20 * 1024, 'z'));
        std::filesystem::copy_file(std::string(CUBEPAIRS_TEST_DIR) + "/../assets/Sprites/Menu/ui_menu_lock.png",
                                   dir.File("www/lock.png"));
        server = std::make_unique<ContentServer>(dir.File("www"), dir.File("nginx"), kRoutes);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server->Running()) << server->Error();
        engine::CurlTransport::Options options;
        options.caFile = server->CaFile();
        engine::WebRequest::SetHttpTransport(std::make_unique<engine::CurlTransport>(options));
    }
    void TearDown() override {
        engine::WebRequest::SetHttpTransport(nullptr);
        SingletonRegistry::ResetAllForTesting();
    }
    // Frames of real time, so game-time pauses match the network's pace.
    void RunUntil(const std::function<bool()>& done, float seconds = 10.f) {
        // The limit is wall time, and reaching it is not reported: callers must check the awaited
        // value again afterwards. The condition is tested before a frame runs, so one that already
        // holds costs no frame.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
    }

    // Members are destroyed in reverse order: the server first, then the engine, then the
    // directory the server was reading from.
    testsupport::TempDir dir;
    engine::Engine engine;
    std::unique_ptr<ContentServer> server;
};

TEST_F(WWWLoaderHelperTest, EmptyAddressesStartNothing) {
    int calls = 0;
    WWWLoaderHelper::DownLoad("", [&](auto) { ++calls; }, [&] { ++calls; });
    WWWLoaderHelper::DownLoadTexture("", [&](auto) { ++calls; }, [&] { ++calls; });
    // Both callbacks raise the same counter, so a success or a failure would show, even if it came
    // a few frames late.
    engine.StepFrames(5, 1.0f / 60.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(WWWLoaderHelperTest, TextGetsAnswerOrFailOnce) {
    std::string text;
    WWWLoaderHelper::GetEnumerator(server->TlsUrl() + "hello.txt", [&](const std::string& t) { text = t; }, nullptr);
    RunUntil([&] { return !text.empty(); });
    EXPECT_EQ(text, "hello\n");

    engine::ScopedLogCapture log;
    // The port is obtained without starting a server on it, so the connection attempt is expected
    // to be refused.
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(ContentServer::FreePort()) + "/x";
    int fails = 0, successes = 0;
    WWWLoaderHelper::GetEnumerator(unreachable, [&](const std::string&) { ++successes; }, [&] { ++fails; });
    RunUntil([&] { return fails > 0; });
    // Ten more frames after the first failure give a wrongly repeated callback time to show up.
    engine.StepFrames(10, 1.0f / 60.0f);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, unreachable + "   HTTP 服务器连接失败:"));
}

TEST_F(WWWLoaderHelperTest, RepeatingDownloadPollsThenCallsOnceMoreWhenFinished) {
    // 20 KB at 20 KB/s: about a second, polled every 0.05 s.
    int polls = 0, finals = 0;
    float lastShare = 0.f;
    bool shareFell = false;
    WWWLoaderHelper::RepeateCallBackDownLoad(
        server->PlainUrl() + "slow/twenty.bin", 0.05f,
        [&](WWWLoaderHelper::RequestPtr request) {
            // One callback receives the polls and the final call. Returning here keeps the final
            // call out of polls and leaves lastShare at the last value seen before the end, which
            // is why it can be expected below 1.
            if (request->isDone()) {
                ++finals;
                EXPECT_EQ(request->result(), engine::WebRequest::Result::Success) << request->error();
                EXPECT_EQ(request->data().size(), 20u * 1024u);
                return;
            }
            ++polls;
            // Latches: once the share has dropped between two polls, later rises do not clear the
            // flag.
            shareFell = shareFell || request->downloadProgress() < lastShare;
            lastShare = request->downloadProgress();
        },
        -1);
    RunUntil([&] { return finals > 0; });
    engine.StepFrames(10, 1.0f / 60.0f);
    EXPECT_EQ(finals, 1);
    // One second at 0.05 s per poll gives about 20 polls; the bounds allow half and double that
    // for timing noise.
    EXPECT_GE(polls, 10);
    EXPECT_LE(polls, 40);
    EXPECT_GT(lastShare, 0.f) << "progress shows while the body arrives";
    EXPECT_LT(lastShare, 1.f);
    EXPECT_FALSE(shareFell);
}

TEST_F(WWWLoaderHelperTest, PicturesAreCachedByAddress) {
    const std::string url = server->PlainUrl() + "lock.png";
    std::vector<std::shared_ptr<engine::Sprite>> got;
    WWWLoaderHelper::DownLoadImgNew(url, false, [&](auto sprite) { got.push_back(sprite); });
    RunUntil([&] { return !got.empty(); });
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0]);
    EXPECT_GT(got[0]->rect().z, 0.f);
    WWWLoaderHelper::DownLoadImgNew(url, false, [&](auto sprite) { got.push_back(sprite); });
    ASSERT_EQ(got.size(), 2u) << "a cached picture answers within the call";
    // Compares pointers, so the second answer must be the same sprite object and not an equal
    // copy.
    EXPECT_EQ(got[1], got[0]);
    WWWLoaderHelper::RemoveUrlDic("All");
    EXPECT_TRUE(WWWLoaderHelper::urlDownLoadDic().empty());

    int fails = 0;
    // The server does deliver this file, but its bytes are text, so the failure has to come from
    // decoding, not from the transfer.
    WWWLoaderHelper::DownLoadTexture(server->PlainUrl() + "hello.txt", [&](auto) { ADD_FAILURE(); }, [&] { ++fails; }, 5);
    RunUntil([&] { return fails > 0; });
    EXPECT_EQ(fails, 1) << "a body that is no picture is a failure";
}

TEST_F(WWWLoaderHelperTest, FileDownloadReplacesTheFileOnlyWhenComplete) {
    engine::FileSystem::CreateDirectories(dir.File("saved"));
    ASSERT_TRUE(engine::FileSystem::WriteText(dir.File("saved/old.txt"), "old"));
    std::vector<float> seen;
    // This name was never written to www, so the request fails. Failure is reported as progress
    // -1, and neither the old content nor a leftover .download file may betray the attempt.
    HttpTool::DowndLoadProgress(server->PlainUrl() + "missing.txt", dir.File("saved/old.txt"),
                                [&](float p) { seen.push_back(p); });
    RunUntil([&] { return !seen.empty() && seen.back() < 0; });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), -1.f);
    EXPECT_EQ(engine::FileSystem::ReadText(dir.File("saved/old.txt")).value_or(""), "old");
    EXPECT_FALSE(engine::FileSystem::Exists(dir.File("saved/old.txt.download")));

    // Drops the -1 of the failed run, which would otherwise remain the last value until new
    // progress arrives.
    seen.clear();
    HttpTool::DowndLoadProgress(server->TlsUrl() + "hello.txt", dir.File("saved/old.txt"),
                                [&](float p) { seen.push_back(p); });
    // Progress 1 means complete, so the new content must already be in place when it is reported.
    RunUntil([&] { return !seen.empty() && seen.back() == 1.f; });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 1.f);
    EXPECT_EQ(engine::FileSystem::ReadText(dir.File("saved/old.txt")).value_or(""), "hello\n");
}

TEST_F(WWWLoaderHelperTest, AddressEchoFillsRealIpOnlyWithAnAddress) {
    engine::ScopedLogCapture log;
    AddressEcho::Request("");
    engine.StepFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(AppBaseDataVO::Ins().RealIp, "");

    AddressEcho::Request(server->PlainUrl() + "ip");
    RunUntil([&] { return !AppBaseDataVO::Ins().RealIp.empty(); });
    EXPECT_EQ(AppBaseDataVO::Ins().RealIp, "203.0.113.7");
    EXPECT_TRUE(log.Contains("---------->  获取到了自己的外网ip:203.0.113.7"));

    AddressEcho::Request(server->PlainUrl() + "page");
    // RealIp is still filled from the previous request and cannot signal this answer, so the wait
    // is on the log line.
    RunUntil([&] { return log.Contains("is not an address"); });
    EXPECT_EQ(AppBaseDataVO::Ins().RealIp, "203.0.113.7");
}

}  // namespace
