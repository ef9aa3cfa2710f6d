/*
 * Tests StartupSettings::Load, which reads a settings file from the install folder and then lets
 * one in the data folder override it key by key. The tests are table driven: each case writes its
 * files into a fresh temporary folder, loads them, and compares the fields and the log with what
 * the case expects. Bad input must fall back to a default or to the shipped value and be reported
 * by key, never by value. The debug flag can also come from a static command-line switch, which
 * has to be reset after each use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/startup/StartupSettings.h"
#include "support/TempDir.h"

namespace {

using engine::LogLevel;
using game::StartupSettings;

// What each folder holds (nullopt: no file) and what start-up ends up with.
struct SettingsCase {
    const char* what;
    std::optional<std::string> install;
    std::optional<std::string> data;
    std::string skey, svrKey;
    LogLevel worst;  // the most severe line expected
    // A piece of text that must appear somewhere in the log. It names the key or the kind of
    // failure, never the value.
    std::string logged;
};

// How much is lost depends on the failure. A value of the wrong type costs only its own key: with
// SKey given as a number, SSvrKey is still zr1. A file that cannot be parsed, or that holds
// 5e99999, too large for a double, gives nothing at all, so there even the good SKey comes out
// empty. A broken override leaves the install values as they were. Keys are case sensitive, so
// Skey is reported as unknown and SKey stays empty.
const SettingsCase kCases[] = {
    {"install only", R"({"SKey": "zq1", "SSvrKey": "zr1"})", std::nullopt, "zq1", "zr1", LogLevel::Info, "\"SKey\" read from"},
    {"override wins key by key", R"({"SKey": "zq1", "SSvrKey": "zr1"})", R"({"SSvrKey": "zr2"})", "zq1", "zr2",
     LogLevel::Info, "\"SSvrKey\" read from"},
    {"comments allowed", "// shipped\n{\"SKey\": \"zq1\" /* signing */}", std::nullopt, "zq1", "", LogLevel::Info, "read from"},
    {"no install file", std::nullopt, std::nullopt, "", "", LogLevel::Warning, "is missing"},
    {"no install file, override alone", std::nullopt, R"({"SKey": "zq2"})", "zq2", "", LogLevel::Warning, "is missing"},
    {"broken install file", R"({"SKey": "zq1-secret", )", std::nullopt, "", "", LogLevel::Error, "is not valid JSON"},
    {"broken override keeps the shipped values", R"({"SKey": "zq1"})", R"({"SKey": "zq2-secret)", "zq1", "",
     LogLevel::Error, "is not valid JSON"},
    {"not an object", R"(["zq1-secret"])", std::nullopt, "", "", LogLevel::Error, "is not a JSON object"},
    {"a number no type holds", R"({"SKey": "zq1", "SSvrKey": 5e99999})", std::nullopt, "", "", LogLevel::Error,
     "holds a value that cannot be read"},
    {"a number where a text belongs", R"({"SKey": 987654321, "SSvrKey": "zr1"})", std::nullopt, "", "zr1", LogLevel::Warning,
     "\"SKey\" is not a text"},
    {"unknown key", R"({"Skey": "zq1-secret", "SSvrKey": "zr1"})", std::nullopt, "", "zr1", LogLevel::Warning,
     "unknown key \"Skey\""},
};

void WriteIfAny(const std::string& dir, const std::optional<std::string>& text) {
    // With no text the Config folder is not made either, so a case without a file leaves its
    // folder empty.
    if (!text) return;
    std::filesystem::create_directories(dir + "/Config");
    // The stream is a temporary and closes at the end of the statement, so the text is complete on
    // disk before Load reads it.
    std::ofstream(dir + "/" + StartupSettings::FILE) << *text;
}

TEST(StartupSettingsTest, ShippedFileThenDataFolderOverride) {
    for (const SettingsCase& c : kCases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const std::string install = dir.File("install");
        const std::string data = dir.File("data");
        std::filesystem::create_directories(install);
        std::filesystem::create_directories(data);
        WriteIfAny(install, c.install);
        WriteIfAny(data, c.data);

        // Captured per case, so the counts below cover this one Load and not the cases before it.
        engine::ScopedLogCapture log;
        const StartupSettings settings = StartupSettings::Load(install, data);
        EXPECT_EQ(settings.SKey, c.skey);
        EXPECT_EQ(settings.SSvrKey, c.svrKey);
        EXPECT_TRUE(log.Contains(c.logged));
        const int errors = log.Count(LogLevel::Error);
        const int warnings = log.Count(LogLevel::Warning);
        // These two checks work in both directions: an Error case must log no warning, a Warning
        // case no error, and an Info case neither.
        EXPECT_EQ(errors > 0, c.worst == LogLevel::Error);
        EXPECT_EQ(warnings > 0, c.worst == LogLevel::Warning);
        // Values never reach the log, not even from a file the parser gave up on.
        for (const auto& [level, line] : log.Lines())
            for (const char* value : {"zq1", "zq2", "zr1", "zr2", "secret", "987654321"})
                EXPECT_EQ(line.find(value), std::string::npos) << line;
    }
}

TEST(StartupSettingsTest, DebugIsATrueOrFalseTheOverrideOrTheCommandLineMayTurnOn) {
    struct DebugCase {
        const char* install;
        const char* data;
        bool commandLine;
        bool debug;
    };
    // The override beats the install file, and the command line beats both. Only a JSON true or
    // false counts: the text "true" in the override is ignored and the install file's false
    // stands, and the number 1 leaves debug off.
    const DebugCase cases[] = {
        {R"({})", nullptr, false, false},
        {R"({"debug": true})", nullptr, false, true},
        {R"({"debug": true})", R"({"debug": false})", false, false},
        {R"({"debug": false})", R"({"debug": "true"})", false, false},
        {R"({"debug": 1})", nullptr, false, false},
        {R"({})", nullptr, true, true},
        {R"({"debug": false})", R"({"debug": false})", true, true},
    };
    for (const DebugCase& c : cases) {
        // The trace names both texts, with a dash for a missing override, because the cases have
        // no name of their own.
        SCOPED_TRACE(std::string(c.install) + " / " + (c.data ? c.data : "-") + (c.commandLine ? " --debug" : ""));
        testsupport::TempDir dir;
        const std::string install = dir.File("install");
        const std::string data = dir.File("data");
        std::filesystem::create_directories(install);
        std::filesystem::create_directories(data);
        WriteIfAny(install, std::string(c.install));
        if (c.data) WriteIfAny(data, std::string(c.data));
        StartupSettings::SetDebugFromCommandLine(c.commandLine);
        const bool debug = StartupSettings::Load(install, data).debug;
        // The switch is static and would carry over into later cases and tests, so it is cleared
        // as soon as the result has been taken.
        StartupSettings::SetDebugFromCommandLine(false);
        EXPECT_EQ(debug, c.debug);
    }
}

TEST(StartupSettingsTest, TheLinkFrameLimitIsAWholeNumberWithinBounds) {
    struct LimitCase {
        const char* text;
        std::size_t limit;
        bool warned;
    };
    // Every refused value gives the default together with a warning, while a missing key gives the
    // default silently. The text "65536" is refused though it reads as a valid number, and
    // 4294967296 is 2 to the power 32, one more than an unsigned 32-bit number holds; cut to 32
    // bits it would become 0.
    const LimitCase cases[] = {
        {R"({})", StartupSettings::DEFAULT_LINK_MAX_FRAME, false},
        {R"({"link_max_frame_bytes": 65536})", 65536, false},
        {R"({"link_max_frame_bytes": "65536"})", StartupSettings::DEFAULT_LINK_MAX_FRAME, true},
        {R"({"link_max_frame_bytes": 8})", StartupSettings::DEFAULT_LINK_MAX_FRAME, true},
        {R"({"link_max_frame_bytes": -1})", StartupSettings::DEFAULT_LINK_MAX_FRAME, true},
        {R"({"link_max_frame_bytes": 1.5})", StartupSettings::DEFAULT_LINK_MAX_FRAME, true},
        {R"({"link_max_frame_bytes": 4294967296})", StartupSettings::DEFAULT_LINK_MAX_FRAME, true},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TempDir dir;
        const std::string install = dir.File("install");
        std::filesystem::create_directories(install);
        WriteIfAny(install, std::string(c.text));
        engine::ScopedLogCapture log;
        EXPECT_EQ(StartupSettings::Load(install, "").link_max_frame_bytes, c.limit);
        EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.warned);
    }
}

TEST(StartupSettingsTest, ShippedFileHoldsEveryKeyAndNoValue) {
    // A deployment fills the keys in; the tree never carries one.
    const std::string shipped = std::string(CUBEPAIRS_TEST_DIR) + "/../assets";
    engine::ScopedLogCapture log;
    const StartupSettings settings = StartupSettings::Load(shipped, "");
    // No warning means that the shipped file has no unknown key and no value of the wrong type,
    // either of which would log one.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    // The log tells an empty key from an absent one, which the loaded fields cannot: both would
    // leave an empty string.
    for (const char* key : {"SKey", "SSvrKey", "SecretKey", "SPublicKey", "SPassWords", "RegularRealmName1",
                            "RegularRealmName2", "DebugRealmName1"})
        EXPECT_TRUE(log.Contains(std::string("\"") + key + "\" read from")) << key;
    for (const std::string* value : {&settings.SKey, &settings.SSvrKey, &settings.SecretKey, &settings.SPublicKey,
                                     &settings.SPassWords})
        EXPECT_TRUE(value->empty());
}

}  // namespace
