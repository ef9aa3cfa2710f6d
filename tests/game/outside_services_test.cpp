#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/sdk/SocialNetworkMgr.h"
#include "framework/sdk/UsageAnalyticsMgr.h"
#include "startup_fixture.h"

namespace {

namespace fs = std::filesystem;
using Vudura::SocialNetworkMgr;
using Vudura::UsageAnalyticsMgr;

class OutsideServicesTest : public StartupTest {
protected:
    static constexpr const char* KEY = "0123456789abcdef01234567";
};

TEST_F(OutsideServicesTest, OffByDefaultNothingIsRecordedBeyondTheAnalyticsFile) {
    WriteInstallSettings(std::string("{\"UsageAnalyticsKey\": \"") + KEY + "\"}");
    engine::ScopedLogCapture log;
    Start();
    StepSeconds(0.5f);
    EXPECT_FALSE(fs::exists(UsageAnalyticsMgr::FilePath()));
    EXPECT_FALSE(log.Contains("social network"));
    EXPECT_FALSE(SocialNetworkMgr::Ins().IsStarted());
    // The key is never written to the log.
    EXPECT_FALSE(log.Contains(KEY));
}

TEST_F(OutsideServicesTest, UsageAnalyticsOnRecordsTheStartLocallyWithoutTheKey) {
    WriteInstallSettings(std::string("{\"usageAnalytics\": true, \"UsageAnalyticsKey\": \"") + KEY + "\"}");
    engine::ScopedLogCapture log;
    Start();
    std::ifstream in(UsageAnalyticsMgr::FilePath());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("\"event\":\"start\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"channel\":\"Desktop\""), std::string::npos) << line;
    EXPECT_EQ(line.find(KEY), std::string::npos) << line;
    EXPECT_FALSE(log.Contains(KEY));
}

TEST_F(OutsideServicesTest, UsageAnalyticsOnWithoutASoundKeyDoesNotStart) {
    for (const char* key : {"", "0123456789abcdef0123456", "0123456789abcdef0123456z"}) {
        EXPECT_FALSE(UsageAnalyticsMgr::Start(true, key)) << key;
        EXPECT_FALSE(fs::exists(UsageAnalyticsMgr::FilePath())) << key;
    }
    EXPECT_TRUE(UsageAnalyticsMgr::IsValidKey(KEY));
}

TEST_F(OutsideServicesTest, TheSocialNetworkOnADesktopFailsToStartAndTheGameGoesOn) {
    WriteInstallSettings("{\"socialNetwork\": true}");
    engine::ScopedLogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("social network: failed to start"));
    EXPECT_FALSE(SocialNetworkMgr::Ins().IsStarted());
    EXPECT_FALSE(fs::exists(UsageAnalyticsMgr::FilePath()));
}

TEST_F(OutsideServicesTest, HidingAndShowingTheGameGivesBackTheTimeScaleItHad) {
    WriteInstallSettings("{\"socialNetwork\": true}");
    Start();
    for (float before : {1.0f, 0.5f, 0.0f}) {
        engine::Time::SetTimeScale(before);
        SocialNetworkMgr::Ins().OnHideUnity(true);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << before;
        SocialNetworkMgr::Ins().OnHideUnity(true);  // told twice
        SocialNetworkMgr::Ins().OnHideUnity(false);
        EXPECT_EQ(engine::Time::timeScale(), before) << before;
        // Shown without having been hidden: the scale is the game's own business.
        engine::Time::SetTimeScale(0.25f);
        SocialNetworkMgr::Ins().OnHideUnity(false);
        EXPECT_EQ(engine::Time::timeScale(), 0.25f);
    }
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace
