/*
 * Checks two singleton records: the app-wide one, which holds login settings, keys and per-server
 * data, and the player one. A record takes its stored values from the preferences when Ins() first
 * builds it, so a test that wants other values has to store them and reset the registry before it
 * calls Ins() again. The fixture gives each test in-memory preferences and fresh singletons, so
 * nothing filled in by one test reaches the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/messaging/Singleton.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/AppPlayerDataVO.h"

namespace {

using Vudura::AppBaseDataVO;
using Vudura::AppPlayerDataVO;

class AppDataRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::UseInMemory();
        Vudura::SingletonRegistry::ResetAllForTesting();
    }
    void TearDown() override {
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::Close();
    }
};

TEST_F(AppDataRecordsTest, LoginAddressComesFromThePreferencesElseTheDefaults) {
    EXPECT_EQ(AppBaseDataVO::Ins().LoginPort, 6101);
    // The default fills in the address only because no LOGIN_IP is stored yet; the second half
    // makes the same call and the stored address stays.
    AppBaseDataVO::Ins().ApplyDefaultLoginIp("10.0.0.1");
    EXPECT_EQ(AppBaseDataVO::Ins().LoginIp, "10.0.0.1");

    engine::PlayerPrefs::SetInt("LOGIN_PORT", 7200);
    engine::PlayerPrefs::SetString("LOGIN_IP", "192.168.1.9");
    engine::PlayerPrefs::SetString("OPEN_ID", "oid");
    // The record built by the first Ins() has already read its port, so it must be dropped before
    // the new keys can show.
    Vudura::SingletonRegistry::ResetAllForTesting();
    AppBaseDataVO& data = AppBaseDataVO::Ins();
    data.ApplyDefaultLoginIp("10.0.0.1");
    EXPECT_EQ(data.LoginPort, 7200);
    EXPECT_EQ(data.LoginIp, "192.168.1.9");
    EXPECT_EQ(data.OpenId, "oid");
}

TEST_F(AppDataRecordsTest, RandomGuestHeadsStayInTheirSexsRange) {
    bool seen[3] = {false, false, false};
    // With two sexes about equally likely, 400 draws make it practically impossible to miss one,
    // so the final check on both does not fail by chance.
    for (int i = 0; i < 400; ++i) {
        int sex = 0;
        const std::string url = AppBaseDataVO::RandomYouKeHeadUrl(sex);
        ASSERT_EQ(url.rfind("Games/Hall/Res/Hall/Picture/LocalHead/", 0), 0u);
        // The number follows the last slash: a url ending in "/100003" gives 100003, and stoi
        // would ignore a file suffix after the digits.
        const int number = std::stoi(url.substr(url.rfind('/') + 1));
        // This must hold before sex is used as an index into seen, whose slot 0 stays unused.
        ASSERT_TRUE(sex == 1 || sex == 2);
        seen[sex] = true;
        if (sex == 1) EXPECT_TRUE(number >= 100001 && number <= 100008) << number;
        if (sex == 2) EXPECT_TRUE(number >= 200001 && number <= 200008) << number;
    }
    EXPECT_TRUE(seen[1] && seen[2]);
}

TEST_F(AppDataRecordsTest, PrintedRecordsMaskEverySecret) {
    AppBaseDataVO& data = AppBaseDataVO::Ins();
    data.SKey = "sk-ABCDEF";
    data.SSvrKey = "LinkKey1";
    data.SPublicKey = "MIIBIjAN";
    data.SPassWords = "pw-12345";
    data.SLoginSalt = "saltsal1234";
    data.SmsKey = "smsk-4455";
    data.HallSvrAuthToken = "tok-9876";
    data.LoginIp = "10.1.2.3";
    const std::string text = data.ToString();
    // Each secret is a different text, so a failure message tells which field leaked.
    for (const char* secret : {"sk-ABCDEF", "LinkKey1", "MIIBIjAN", "pw-12345", "saltsal1234", "smsk-4455", "tok-9876"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // Masking hides the value but keeps the field's name, and harmless fields such as the address
    // stay readable.
    EXPECT_NE(text.find("SSvrKey=***"), std::string::npos);
    EXPECT_NE(text.find("10.1.2.3"), std::string::npos);

    AppPlayerDataVO& player = AppPlayerDataVO::Ins();
    player.SelfInfoData = std::make_unique<Vudura::PlayerInfoData>();
    player.SelfInfoData->sPassWord = "hunter22";
    EXPECT_EQ(player.ToString().find("hunter22"), std::string::npos);
}

TEST_F(AppDataRecordsTest, PerServerDataAndPlayerClear) {
    AppBaseDataVO& data = AppBaseDataVO::Ins();
    data.AddDic(Vudura::SvrType::Hall, 1);
    // A second value under the same server type replaces the first, so 2 is read back rather than
    // 1.
    data.AddDic(Vudura::SvrType::Hall, 2);
    EXPECT_EQ(std::any_cast<int>(data.dicSvrList.at(Vudura::SvrType::Hall)), 2);
    data.ClearDic();
    EXPECT_TRUE(data.dicSvrList.empty());

    AppPlayerDataVO& player = AppPlayerDataVO::Ins();
    // Every field is moved away from its cleared value first, or the checks below would pass even
    // if Clear did nothing. IsTheFirstTimeLogin is the odd one out: it is cleared to true, so it
    // starts as false.
    player.Head = 3;
    player.OwnHeads = {0, 3};
    player.PlayerLoginType = Vudura::LoginType::Phone;
    player.SelfInfoData = std::make_unique<Vudura::PlayerInfoData>();
    player.IsBindPhone = player.AlreadyLookGuide = true;
    player.IsTheFirstTimeLogin = false;
    player.Clear();
    EXPECT_EQ(player.Head, 0);
    EXPECT_EQ(player.OwnHeads, std::vector<int>{0});
    EXPECT_EQ(player.PlayerLoginType, Vudura::LoginType::None);
    EXPECT_FALSE(player.SelfInfoData);
    EXPECT_FALSE(player.IsBindPhone || player.AlreadyLookGuide);
    EXPECT_TRUE(player.IsTheFirstTimeLogin);
}

}  // namespace
