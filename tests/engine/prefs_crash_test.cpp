/*
 * Kills a process in the middle of writing and checks that the store it leaves is sound and
 * current. Each round forks a child that keeps committing a counter and a matching trail and
 * reports each finished pair through a pipe. The parent waits for one report, kills the child
 * after a random delay, drains the pipe and reopens the same file. Rounds share that file, so the
 * counter has to keep rising from one to the next.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"

namespace {

using engine::PrefsStore;

// Lengths vary so successive commits touch different numbers of pages.
std::string Trail(int n) {
    // The text can be rebuilt from its number alone: n = 1 gives 137 times 'b' and then ":1". A
    // torn or mixed value therefore shows up when compared with Trail of its own number.
    return std::string(100 + static_cast<std::size_t>(n * 37 % 3000), char('a' + n % 26)) + ":" + std::to_string(n);
}

int TrailNumber(const std::string& trail) {
    const auto colon = trail.rfind(':');
    // The filler holds only letters, so the last colon is the separator. A missing trail gives -1.
    if (colon == std::string::npos) return -1;
    return std::stoi(trail.substr(colon + 1));
}

// Writes counter values from where the store stands, each followed by its trail, and reports
// every finished pair through the pipe. Never returns.
[[noreturn]] void WriteBurst(const std::string& path, int reportFd) {
    auto store = PrefsStore::Open(path);
    for (int n = store->GetInt("counter", 0) + 1;; ++n) {
        // _exit ends the child without running the exit handlers it inherited from the test
        // process. The codes 2 and 3 tell a failed store write from a failed report.
        if (!store->SetInt("counter", n) || !store->SetString("trail", Trail(n))) _exit(2);
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(3);
    }
}

TEST(PrefsCrashTest, KillDuringABurstOfWritesLeavesAWrittenValue) {
    testsupport::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 30000);

    int previous = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteBurst(path, fds[1]);
        }
        // The parent must drop its own write end, or the draining loop below would block for ever
        // instead of seeing the end of the pipe once the child is dead.
        close(fds[1]);

        int last = 0;
        // Waiting for the first pair ensures that the round commits something new before the kill,
        // which the check against previous relies on.
        ASSERT_EQ(read(fds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last)) << "the writer never wrote";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        // Reports sent before the kill are still in the pipe; the final one is the newest pair
        // known to be complete.
        for (int n; read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) last = n;
        close(fds[0]);

        engine::ScopedLogCapture log;
        // This store closes at the end of the round, so no open SQLite connection is carried
        // across the next fork.
        auto store = PrefsStore::Open(path);
        EXPECT_FALSE(log.Contains("unreadable"));
        ASSERT_FALSE(store->IsInMemory());
        EXPECT_EQ(store->IntegrityCheck(), "ok");

        // Every reported pair was committed; the kill may have landed after the next counter's
        // commit and before its trail's.
        const int counter = store->GetInt("counter", -1);
        const std::string trail = store->GetString("trail");
        EXPECT_GT(counter, previous);
        EXPECT_GE(counter, last);
        // With last at 40, the store may hold counter 40 with trail 40, or counter 41 with trail
        // 40 or 41 if the kill came before the report.
        EXPECT_LE(counter, last + 1);
        EXPECT_EQ(trail, Trail(TrailNumber(trail)));
        EXPECT_TRUE(TrailNumber(trail) == counter || TrailNumber(trail) == counter - 1) << trail.substr(trail.size() - 12);
        if (counter == last) {
            EXPECT_EQ(TrailNumber(trail), counter);
        }
        previous = counter;
    }
}

}  // namespace
