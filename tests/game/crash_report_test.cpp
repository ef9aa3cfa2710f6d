#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/CrashReporter.h"
#include "engine/i18n/Tr.h"
#include "engine/ui/Text.h"
#include "framework/sdk/CrashReportMgr.h"
#include "framework/ui/overlays/TipBehaviour.h"
#include "framework/ui/overlays/TipsMgr.h"
#include "startup_fixture.h"

namespace {

namespace fs = std::filesystem;

// The shipped game, started in a child process of the test that dies on purpose in the data
// folder of the test's own; the next start is the test's own headless engine on that folder.
class CrashReportTest : public StartupTest {
protected:
    // Runs the game with --crash-on-purpose kind; returns the signal that ended it (0: none).
    int CrashGame(const std::string& kind) {
        const pid_t child = fork();
        if (child == 0) {
            const std::string data = DataDir();
            std::freopen("/dev/null", "w", stderr);
            execl(CUBEPAIRS_GAME_BIN, CUBEPAIRS_GAME_BIN, "--headless", "--data-dir", data.c_str(),
                  "--crash-on-purpose", kind.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    std::vector<fs::path> Reports() const {
        std::vector<fs::path> found;
        const fs::path folder = engine::CrashReporter::Folder(DataDir());
        if (!fs::is_directory(folder)) return found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("crash-", 0) == 0) found.push_back(entry.path());
        return found;
    }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        for (const auto& tip : Vudura::TipsMgr::Ins().Showing())
            if (tip.Get() && tip.Get()->text()) texts.push_back(tip.Get()->text()->text());
        return texts;
    }
};

// The address sanitizer takes the fatal signals for its own report, so a sanitized build has no
// signal of ours to test.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

TEST_F(CrashReportTest, ASignalLeavesANamedStackAndTheLastLogLinesAndTheNextStartToastsWhere) {
    if (SANITIZED) GTEST_SKIP() << "the address sanitizer handles fatal signals in this build";
    EXPECT_EQ(CrashGame("signal"), SIGSEGV);
    const std::vector<fs::path> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = Read(reports[0]);
    EXPECT_NE(report.find("version: " CUBEPAIRS_VERSION), std::string::npos) << report;
    EXPECT_NE(report.find("signal: 11 SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find(" UTC"), std::string::npos) << report;
    // The crashing function by name, with its source file.
    EXPECT_NE(report.find("CrashDrillWriteThroughNull"), std::string::npos) << report;
    EXPECT_NE(report.find("CrashDrill.cpp:"), std::string::npos) << report;
    // The run's own log up to the crash: from its first line to its last.
    EXPECT_NE(report.find("starting; data in " + DataDir()), std::string::npos) << report;
    EXPECT_NE(report.find("[W] crashing on purpose (signal)"), std::string::npos) << report;
    EXPECT_NE(report.find("report written in"), std::string::npos) << report;

    WriteInstallSettings("{}");
    Start();
    EXPECT_EQ(Toasts(), std::vector<std::string>{Vudura::CrashReportMgr::Toast(reports[0].string())});

    // Told once: the start after that says nothing.
    EXPECT_EQ(Vudura::CrashReportMgr::Start(false), "");
}

TEST_F(CrashReportTest, AnUncaughtExceptionIsReportedWithWhatWasThrownAndWhereFrom) {
    EXPECT_EQ(CrashGame("exception"), SIGABRT);
    const std::vector<fs::path> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = Read(reports[0]);
    EXPECT_NE(report.find("signal: 6 SIGABRT"), std::string::npos) << report;
    EXPECT_NE(report.find("uncaught exception: std::runtime_error: crash drill: nobody catches this"), std::string::npos)
        << report;
    EXPECT_NE(report.find("CrashDrillThrowUncaught"), std::string::npos) << report;
    EXPECT_NE(report.find("[W] crashing on purpose (exception)"), std::string::npos) << report;
}

TEST_F(CrashReportTest, AMarkWhoseReportIsGoneAnnouncesNothing) {
    fs::create_directories(engine::CrashReporter::Folder(DataDir()));
    Write(fs::path(engine::CrashReporter::Folder(DataDir())) / engine::CrashReporter::UNSEEN_FILE,
          DataDir() + "/crashes/crash-removed.txt");
    EXPECT_EQ(engine::CrashReporter::TakeUnseenReport(DataDir()), "");
    EXPECT_FALSE(fs::exists(fs::path(engine::CrashReporter::Folder(DataDir())) / engine::CrashReporter::UNSEEN_FILE));
}

}  // namespace
