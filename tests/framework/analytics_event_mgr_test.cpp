/*
 * Sends analytics events and reads back the file they are appended to, one JSON object per line.
 * The tests cover the form of a line, text that needs escaping, what is logged while the file
 * cannot be written, and two processes appending at once. Each fixture test points the data folder
 * at its own temporary directory, so the file starts out absent and the line counts are exact. The
 * last test checks the rule beneath it all in LineAppender: a line holding a line break is
 * refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/LineAppender.h"
#include "engine/io/Paths.h"
#include "framework/messaging/Singleton.h"
#include "framework/sdk/AnalyticsEventMgr.h"
#include "support/TempDir.h"

namespace {

using engine::LogLevel;
using Vudura::AnalyticsEventMgr;
using Json = nlohmann::json;

// Events go to a data folder of the test's own; the folder in use before is put back after.
class AnalyticsEventMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vudura::SingletonRegistry::ResetAllForTesting();
        // Must be read before the folder is replaced, or TearDown would restore the temporary one.
        m_previousDataDir = engine::Paths::DataDir();
        engine::Paths::SetDataDir(m_dir.Dir());
    }
    void TearDown() override {
        engine::Paths::SetDataDir(m_previousDataDir);
        Vudura::SingletonRegistry::ResetAllForTesting();
    }

    std::string FilePath() const { return m_dir.File("analytics.jsonl"); }

    // A missing file gives no lines. A last line without its line break would be returned like any
    // other, which is why EndsWithLineBreak checks for that separately.
    std::vector<std::string> Lines() const {
        std::ifstream in(FilePath(), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The whole file ends in a line break, so no line was cut short.
    bool EndsWithLineBreak() const {
        std::ifstream in(FilePath(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty or missing file counts as not ending in a line break.
        return !text.empty() && text.back() == '\n';
    }

    testsupport::TempDir m_dir;
    std::string m_previousDataDir;
};

TEST_F(AnalyticsEventMgrTest, EachEventIsOneJsonLineWithLocalTimeNameAndValue) {
    // Taken on both sides of the sends to bracket the written times. Times are in whole seconds,
    // so the comparisons below allow equality.
    const std::string before = engine::DateTime::Now().Format("yyyy-MM-dd HH:mm:ss");
    AnalyticsEventMgr::SendAnalyticsEvent("Level_Completed", "Level_ID:3");
    AnalyticsEventMgr::SendAnalyticsEvent("StartGame", "");
    AnalyticsEventMgr::SendAnalyticsEvent("Prop_1_Rearrange", "Level_ID:12", {{"extra", "not sent"}});
    const std::string after = engine::DateTime::Now().Format("yyyy-MM-dd HH:mm:ss");

    EXPECT_EQ(AnalyticsEventMgr::FilePath(), FilePath());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(EndsWithLineBreak());

    struct Expected {
        const char* name;
        Json values;
    };
    // The value goes under "_"; an empty value gives an empty object instead of an empty "_". The
    // extra pair passed with the third event does not appear in its line.
    const Expected expected[] = {{"Level_Completed", {{"_", "Level_ID:3"}}},
                                 {"StartGame", Json::object()},
                                 {"Prop_1_Rearrange", {{"_", "Level_ID:12"}}}};
    const std::regex timeForm(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Json event = Json::parse(lines[i]);
        ASSERT_TRUE(event.is_object()) << lines[i];
        EXPECT_EQ(event.size(), 3u) << lines[i];
        const std::string time = event.at("time").get<std::string>();
        EXPECT_TRUE(std::regex_match(time, timeForm)) << time;
        // Same form, so text order is time order.
        EXPECT_LE(before, time);
        EXPECT_LE(time, after);
        EXPECT_EQ(event.at("name"), expected[i].name);
        EXPECT_EQ(event.at("values"), expected[i].values) << lines[i];
    }
}

// Compares whole strings, because parsing would hide spacing and order. nlohmann::json sorts
// members by key, which would put name before time. The single-digit month, day, minute and second
// show the padding to two digits.
TEST_F(AnalyticsEventMgrTest, TheLineIsCompactAndKeepsItsMemberOrder) {
    engine::DateTime time;
    time.year = 2024;
    time.month = 5;
    time.day = 1;
    time.hour = 13;
    time.minute = 4;
    time.second = 7;
    EXPECT_EQ(AnalyticsEventMgr::EventLine(time, "Level_Failed", "Level_ID:7"),
              R"({"time":"2024-05-01 13:04:07","name":"Level_Failed","values":{"_":"Level_ID:7"}})");
    EXPECT_EQ(AnalyticsEventMgr::EventLine(time, "Exit_Game_App", ""),
              R"({"time":"2024-05-01 13:04:07","name":"Exit_Game_App","values":{}})");
}

TEST_F(AnalyticsEventMgrTest, AwkwardTextsStayOnOneReadableLine) {
    // 0xC3 opens a two-byte UTF-8 sequence, but a space follows, so the byte is invalid. It is
    // written as the replacement character U+FFFD, the bytes EF BF BD expected below, and the rest
    // of the name is kept.
    const std::string brokenUtf8 = std::string("Guide Step ") + char(0xC3) + " Completed";
    AnalyticsEventMgr::SendAnalyticsEvent("Guider Step 6 Completed, all guide steps finished.", "a\nb\"c\\");
    AnalyticsEventMgr::SendAnalyticsEvent(brokenUtf8, "关卡");

    const auto lines = Lines();
    // Two events give two lines although the first value holds a line break: it is escaped in the
    // file, and parsing gives it back.
    ASSERT_EQ(lines.size(), 2u);
    const Json first = Json::parse(lines[0]);
    EXPECT_EQ(first.at("name"), "Guider Step 6 Completed, all guide steps finished.");
    EXPECT_EQ(first.at("values").at("_"), "a\nb\"c\\");
    const Json second = Json::parse(lines[1]);
    EXPECT_EQ(second.at("name"), "Guide Step \xEF\xBF\xBD Completed");
    EXPECT_EQ(second.at("values").at("_"), "关卡");
}

TEST_F(AnalyticsEventMgrTest, AnUnwritableFileIsLoggedOncePerOutageAndPlayGoesOn) {
    // A folder where the file should be makes every append fail, whoever runs the test.
    ASSERT_EQ(::mkdir(FilePath().c_str(), 0755), 0);
    engine::ScopedLogCapture log;
    for (int i = 0; i < 3; ++i) AnalyticsEventMgr::SendAnalyticsEvent("Enter_Game", "Level_ID:1");
    // Three failed sends leave one entry in total, counting warnings and errors together.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "analytics.jsonl"));

    // Ends the outage. The file then holds the new event alone: those sent during the outage are
    // lost, not kept for later.
    ASSERT_EQ(::rmdir(FilePath().c_str()), 0);
    AnalyticsEventMgr::SendAnalyticsEvent("Retry_Game", "Level_ID:1");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Json::parse(Lines()[0]).at("name"), "Retry_Game");

    // A new outage after the recovery is worth a line of its own.
    ASSERT_EQ(::unlink(FilePath().c_str()), 0);
    ASSERT_EQ(::mkdir(FilePath().c_str(), 0755), 0);
    // Leaves the first outage's warning out of the count below.
    log.Clear();
    AnalyticsEventMgr::SendAnalyticsEvent("Retry_Game", "Level_ID:1");
    AnalyticsEventMgr::SendAnalyticsEvent("Retry_Game", "Level_ID:1");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(AnalyticsEventMgrTest, WithoutADataFolderEventsAreDroppedWithOneWarning) {
    engine::Paths::SetDataDir("");
    engine::ScopedLogCapture log;
    AnalyticsEventMgr::SendAnalyticsEvent("OpenApp");
    AnalyticsEventMgr::SendAnalyticsEvent("OpenApp");
    EXPECT_EQ(AnalyticsEventMgr::FilePath(), "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Lines() reads from the test's own folder, so this shows that nothing went to the folder set
    // earlier.
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AnalyticsEventMgrTest, TwoProcessesAppendingAtOnceNeverMixWithinALine) {
    // Long values make a torn or interleaved write likely if appends were not whole.
    constexpr int EVENTS_PER_PROCESS = 400;
    // The index added to each payload makes all 800 values distinct, so a lost or repeated event
    // can be told from the others.
    const std::string payloads[2] = {std::string(3000, 'a'), std::string(3000, 'b')};
    pid_t children[2] = {};
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            for (int i = 0; i < EVENTS_PER_PROCESS; ++i)
                AnalyticsEventMgr::SendAnalyticsEvent("Online_Time_1_Minute_Add", payloads[c] + std::to_string(i));
            // Ends the child without running destructors or the rest of the test. Otherwise the
            // child would also clean up the temporary folder that the parent and the other child
            // are using.
            std::_Exit(0);
        }
    }
    // Both children must have ended, with status 0, before the file is read, or the count could
    // come up short.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * EVENTS_PER_PROCESS));
    EXPECT_TRUE(EndsWithLineBreak());
    std::map<std::string, int> seen;
    for (const std::string& line : lines) {
        // With exceptions turned off, a torn line gives a discarded value, so the test can show
        // the start of that line.
        const Json event = Json::parse(line, nullptr, false);
        ASSERT_FALSE(event.is_discarded()) << line.substr(0, 80);
        seen[event.at("values").at("_").get<std::string>()]++;
    }
    // A value that was never written is created here with count 0 and fails the check, just as a
    // repeated one does with 2.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < EVENTS_PER_PROCESS; ++i)
            EXPECT_EQ(seen[payloads[c] + std::to_string(i)], 1) << c << " " << i;
}

// Append adds the line break itself, so a text that holds one would become two lines. It is
// refused before a single byte is written: "second" is absent too, and the error names the path.
TEST(LineAppenderTest, ALineHoldingALineBreakIsRefusedWhole) {
    testsupport::TempDir dir;
    const std::string path = dir.File("lines.txt");
    std::string error;
    EXPECT_TRUE(engine::LineAppender::Append(path, "first", &error));
    EXPECT_FALSE(engine::LineAppender::Append(path, "second\nthird", &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "first\n");
}

}  // namespace
