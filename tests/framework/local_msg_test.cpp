/*
 * Checks the message manager on its own, without an engine: registration by key, immediate and
 * queued delivery, removal, failing handlers and posting from several threads. Handlers append to
 * one shared log, so a single comparison shows who ran, with what body and in what order.
 * SendSyncLocalMsg delivers inside the call; SendAsynLocalMsg queues until OnUpdate drains the
 * queue.
 */
#include "framework/messaging/LocalMsgMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/messaging/LocalMsgIdConstants.h"

namespace {

using Vudura::LocalMsgHandler;
using Vudura::LocalMsgMgr;
using Vudura::Object;

constexpr int KEY = Vudura::LocalMsgIdConstants::SHOW_MSG_VIEW;
constexpr int OTHER_KEY = Vudura::LocalMsgIdConstants::HIDE_MSG_VIEW;

class LocalMsgTest : public ::testing::Test {
public:
    // Logs name + body text for each call.
    LocalMsgHandler Logging(const std::string& name) {
        // Two handlers made here with the same name count as the same one, although each has its
        // own lambda. The removal tests rely on this when they pass a fresh Logging("a").
        return LocalMsgHandler(this, name, [this, name](int, const Object& body) {
            log.push_back(name + ":" + body.ToString());
        });
    }
    template <class F>
    LocalMsgHandler Acting(const std::string& name, F action) {
        // Logs before it acts, so a call whose action throws still leaves its entry.
        return LocalMsgHandler(this, name, [this, name, action](int key, const Object& body) {
            log.push_back(name + ":" + body.ToString());
            action(key, body);
        });
    }

    LocalMsgMgr mgr;
    std::vector<std::string> log;
};

TEST_F(LocalMsgTest, AsyncMessagesWaitForTheNextFrameAndKeepTheirOrder) {
    mgr.RegLocalMsgHandler(KEY, Logging("h"));
    mgr.SendAsynLocalMsg(KEY, "first");
    mgr.SendAsynLocalMsg(KEY, "second");
    mgr.SendAsynLocalMsg(KEY, "third");
    EXPECT_TRUE(log.empty());

    mgr.OnUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"h:first", "h:second", "h:third"}));
    // A second update delivers nothing, which shows that the first one took the messages out of
    // the queue.
    mgr.OnUpdate();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(LocalMsgTest, SyncMessagesAreDeliveredAtOnceWithKeyAndBody) {
    int seenKey = 0;
    float seenVolume = 0.f;
    mgr.RegLocalMsgHandler(Vudura::LocalMsgIdConstants::BGM_VOLUMN_CHANGED,
                           LocalMsgHandler(this, "volume", [&](int key, const Object& body) {
                               // The captured locals are used only while SendSyncLocalMsg runs,
                               // inside this test body.
                               seenKey = key;
                               seenVolume = body.As<float>();
                           }));
    mgr.SendSyncLocalMsg(Vudura::LocalMsgIdConstants::BGM_VOLUMN_CHANGED, 0.25f);
    EXPECT_EQ(seenKey, Vudura::LocalMsgIdConstants::BGM_VOLUMN_CHANGED);
    EXPECT_EQ(seenVolume, 0.25f);

    mgr.SendSyncLocalMsg(12345, "nobody listens");  // unknown keys are ignored
    // A synchronous message without a listener is dropped and not kept for later.
    EXPECT_EQ(mgr.QueuedCount(), 0u);
}

// Handlers a, b, a run as three calls. Removing "a" once takes the first copy, so the next message
// reaches b and then the remaining a.
TEST_F(LocalMsgTest, DuplicatesEachRunAndRemovalTakesTheFirstCopy) {
    mgr.RegLocalMsgHandler(KEY, Logging("a"));
    mgr.RegLocalMsgHandler(KEY, Logging("b"));
    mgr.RegLocalMsgHandler(KEY, Logging("a"));
    mgr.SendSyncLocalMsg(KEY, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    log.clear();
    mgr.UnregLocalMsgHandler(KEY, Logging("a"));
    mgr.SendSyncLocalMsg(KEY, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"b:2", "a:2"}));
}

TEST_F(LocalMsgTest, AKeyStaysWhenItsLastHandlerGoes) {
    mgr.RegLocalMsgHandler(KEY, Logging("a"));
    // Removing a handler that was not registered changes nothing; the next line still finds "a".
    mgr.UnregLocalMsgHandler(KEY, Logging("not registered"));
    mgr.UnregLocalMsgHandler(KEY, Logging("a"));
    EXPECT_TRUE(mgr.HasKey(KEY));
    mgr.SendSyncLocalMsg(KEY, 1);
    EXPECT_TRUE(log.empty());

    // The form without a handler drops the key itself, unlike removing its last handler.
    mgr.UnregLocalMsgHandler(KEY);
    EXPECT_FALSE(mgr.HasKey(KEY));
}

// Keys must be greater than zero and the handler must not be empty; otherwise no key is created.
// Removal with the same bad arguments leaves the existing handler in place.
TEST_F(LocalMsgTest, InvalidRegistrationsAreIgnored) {
    for (int key : {0, -1, -10001}) {
        mgr.RegLocalMsgHandler(key, Logging("h"));
        EXPECT_FALSE(mgr.HasKey(key)) << key;
    }
    mgr.RegLocalMsgHandler(KEY, LocalMsgHandler());
    EXPECT_FALSE(mgr.HasKey(KEY));

    mgr.RegLocalMsgHandler(KEY, Logging("h"));
    mgr.UnregLocalMsgHandler(0);
    mgr.UnregLocalMsgHandler(KEY, LocalMsgHandler());
    mgr.SendSyncLocalMsg(KEY, 1);
    EXPECT_EQ(log, std::vector<std::string>{"h:1"});
}

TEST_F(LocalMsgTest, MessagesQueuedDuringTheDrainArriveInTheSameDrain) {
    mgr.RegLocalMsgHandler(KEY, Acting("relay", [this](int, const Object& body) {
        // At this moment message 2 is still queued, so 3 goes in behind it and the order becomes
        // 1, 2, 3. The drain runs until the queue is empty, not for the count it started with.
        if (body.As<int>() == 1) mgr.SendAsynLocalMsg(OTHER_KEY, 3);
    }));
    mgr.RegLocalMsgHandler(OTHER_KEY, Logging("other"));
    mgr.SendAsynLocalMsg(KEY, 1);
    mgr.SendAsynLocalMsg(OTHER_KEY, 2);

    mgr.OnUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"relay:1", "other:2", "other:3"}));
    EXPECT_EQ(mgr.QueuedCount(), 0u);
}

TEST_F(LocalMsgTest, AFailingHandlerLeavesTheRestForTheNextFrame) {
    mgr.RegLocalMsgHandler(KEY, Acting("h", [](int, const Object& body) {
        // Message 2 has already left the queue when this throws. It is therefore lost for "after"
        // and not repeated, while 3 and 4 stay queued, which gives the count of 2.
        if (body.As<int>() == 2) throw std::runtime_error("handler failed");
    }));
    mgr.RegLocalMsgHandler(KEY, Logging("after"));
    for (int i = 1; i <= 4; ++i) mgr.SendAsynLocalMsg(KEY, i);

    // The manager lets the exception out to the caller of OnUpdate.
    EXPECT_THROW(mgr.OnUpdate(), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"h:1", "after:1", "h:2"}));
    EXPECT_EQ(mgr.QueuedCount(), 2u);

    log.clear();
    mgr.OnUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"h:3", "after:3", "h:4", "after:4"}));
}

TEST_F(LocalMsgTest, HandlersRemovedMidDeliveryStillFinishThatDelivery) {
    // Each remover drops handlers of the key being delivered; the delivery still calls
    // exactly the handlers the key had when it began.
    struct Case {
        const char* what;
        std::function<void(LocalMsgMgr&, LocalMsgTest&)> remove;
        std::vector<std::string> nextDelivery;
    };
    const Case kCases[] = {
        {"the whole key", [](LocalMsgMgr& m, LocalMsgTest&) { m.UnregLocalMsgHandler(KEY); }, {}},
        {"everything", [](LocalMsgMgr& m, LocalMsgTest&) { m.ClearLocalMsg(); }, {}},
        {"every other handler", [](LocalMsgMgr& m, LocalMsgTest& t) {
             m.UnregLocalMsgHandler(KEY, t.Logging("a"));
             m.UnregLocalMsgHandler(KEY, t.Logging("b"));
             m.UnregLocalMsgHandler(KEY, t.Logging("c"));
         },
         {"remover:2"}},
    };
    for (const auto& c : kCases) {
        // In the last case the remover itself stays registered, so each case starts by clearing
        // what the one before left behind.
        mgr.ClearLocalMsg();
        log.clear();
        mgr.RegLocalMsgHandler(KEY, Logging("a"));
        // The reference to c stays valid for the sends below, because kCases lives until the end
        // of the test.
        mgr.RegLocalMsgHandler(KEY, Acting("remover", [this, &c](int, const Object&) { c.remove(mgr, *this); }));
        mgr.RegLocalMsgHandler(KEY, Logging("b"));
        mgr.RegLocalMsgHandler(KEY, Logging("c"));

        // Handlers b and c are removed while "remover" runs, yet both still get message 1. The
        // removal shows from message 2 on.
        mgr.SendSyncLocalMsg(KEY, 1);
        EXPECT_EQ(log, (std::vector<std::string>{"a:1", "remover:1", "b:1", "c:1"})) << c.what;

        log.clear();
        mgr.SendSyncLocalMsg(KEY, 2);
        EXPECT_EQ(log, c.nextDelivery) << c.what;
    }
}

TEST_F(LocalMsgTest, ClearForgetsHandlersAndQueue) {
    mgr.RegLocalMsgHandler(KEY, Logging("h"));
    mgr.SendAsynLocalMsg(KEY, 1);
    mgr.ClearLocalMsg();
    EXPECT_FALSE(mgr.HasKey(KEY));
    EXPECT_EQ(mgr.QueuedCount(), 0u);
    // Registering again before the update proves that the message is gone. Without a listener it
    // would have been ignored anyway.
    mgr.RegLocalMsgHandler(KEY, Logging("h"));
    mgr.OnUpdate();
    EXPECT_TRUE(log.empty());
}

// Four threads post while the main thread drains. Order is promised within one thread's posts and
// not between threads.
TEST_F(LocalMsgTest, PostsFromSeveralThreadsAllArriveInPerThreadOrder) {
    constexpr int THREADS = 4;
    constexpr int PER_THREAD = 500;
    std::vector<std::vector<int>> received(THREADS);
    // Runs inside OnUpdate on the main thread, so received needs no lock.
    mgr.RegLocalMsgHandler(KEY, LocalMsgHandler(this, "collect", [&](int, const Object& body) {
        const int packed = body.As<int>();
        // Thread and sequence number share one int: post 7 of thread 2 is 2 * 500 + 7 = 1007, and
        // 1007 / 500 gives 2 while 1007 % 500 gives 7.
        received[static_cast<std::size_t>(packed / PER_THREAD)].push_back(packed % PER_THREAD);
    }));

    std::atomic<int> running{THREADS};
    std::vector<std::thread> posters;
    for (int t = 0; t < THREADS; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < PER_THREAD; ++i) mgr.SendAsynLocalMsg(KEY, t * PER_THREAD + i);
            // Lowered after the thread's last post, so at zero every message is already in the
            // queue.
            --running;
        });
    }
    // The main thread drains while the others post, as the frame loop does.
    while (running > 0) mgr.OnUpdate();
    for (auto& poster : posters) poster.join();
    // The loop can end with messages posted after its last drain, so one more update collects
    // them.
    mgr.OnUpdate();

    for (int t = 0; t < THREADS; ++t) {
        const auto& got = received[static_cast<std::size_t>(t)];
        // The size is checked first, because the loop below indexes up to PER_THREAD.
        ASSERT_EQ(got.size(), static_cast<std::size_t>(PER_THREAD)) << "thread " << t;
        for (int i = 0; i < PER_THREAD; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], i) << "thread " << t;
    }
}

}  // namespace
