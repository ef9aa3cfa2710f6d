/*
 * Fills the start-up part of the application record and renders it for logs. The constructor takes
 * the stored login server and open id from the preferences; the settings' values come later
 * through the setters and ApplyDefaultLoginIp, which repeats the constructor's address check so
 * that a sound stored address wins over the default.
 */
#include "framework/net/AppBaseDataVO.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/net/login/ServerAddress.h"

namespace Vudura {
namespace {

// An empty secret stays empty, so a log line still tells a key that was not set from one that was,
// without giving its length.
std::string Mask(const std::string& secret) { return secret.empty() ? std::string() : std::string("***"); }

}  // namespace

AppBaseDataVO::AppBaseDataVO() {
    // A stored server comes from an older build or an edited file as easily as from the picker,
    // so one the server switch would refuse is left out rather than handed to the link.
    if (engine::PlayerPrefs::HasKey(LOGIN_IP_KEY)) {
        const std::string ip = engine::PlayerPrefs::GetString(LOGIN_IP_KEY);
        if (ServerAddress::IsIp(ip))
            LoginIp = ip;
        else
            engine::Log::Warning("AppBaseDataVO: the stored login address is not a numeric address; ignored");
    }
    if (engine::PlayerPrefs::HasKey(LOGIN_PORT_KEY)) {
        const int port = engine::PlayerPrefs::GetInt(LOGIN_PORT_KEY);
        // The number goes back to text because ParsePort judges text. A refused port leaves
        // LoginPort at DEFAULT_LOGIN_PORT.
        if (ServerAddress::ParsePort(std::to_string(port)))
            LoginPort = port;
        else
            engine::Log::Warning("AppBaseDataVO: the stored login port " + std::to_string(port) + " is out of range; ignored");
    }
    if (engine::PlayerPrefs::HasKey(OPEN_ID_KEY)) OpenId = engine::PlayerPrefs::GetString(OPEN_ID_KEY);
}

void AppBaseDataVO::SetRegularData(const std::string& realmName1, const std::string& realmName2) {
    SRealmName1 = realmName1;
    SRealmName2 = realmName2;
}

void AppBaseDataVO::SetDebugData(const std::string& realmName1) {
    SRealmName1 = realmName1;
    SRealmName2.clear();
}

void AppBaseDataVO::ApplyDefaultLoginIp(const std::string& defaultIp) {
    // Asks the preferences again instead of testing LoginIp for empty. Without a sound stored
    // address, a later call therefore also replaces an address that GameNetMgr::SetIporPort took
    // from a gateway.
    if (!engine::PlayerPrefs::HasKey(LOGIN_IP_KEY) || !ServerAddress::IsIp(engine::PlayerPrefs::GetString(LOGIN_IP_KEY)))
        LoginIp = defaultIp;
}

std::string AppBaseDataVO::RandomYouKeHeadUrl(int& sex) {
    static thread_local std::mt19937 random{std::random_device{}()};
    // Both bounds of the distribution are inclusive, so first + 7 gives eight pictures: sex 2
    // starts at 200001 and ends at 200008.
    sex = std::uniform_int_distribution<int>(1, 2)(random);
    const int first = sex == 1 ? 100001 : 200001;
    const int number = std::uniform_int_distribution<int>(first, first + 7)(random);
    return "Games/Hall/Res/Hall/Picture/LocalHead/" + std::to_string(number);
}

// A secret added to this text has to go through Mask. The gateways appear only as a count.
std::string AppBaseDataVO::ToString() const {
    return "AppBaseDataVO{SKey=" + Mask(SKey) + ", SSvrKey=" + Mask(SSvrKey) + ", SecretKey=" + Mask(SecretKey) +
           ", SPublicKey=" + Mask(SPublicKey) + ", SPassWords=" + Mask(SPassWords) + ", SLoginSalt=" + Mask(SLoginSalt) + ", SmsKey=" + Mask(SmsKey) +
           ", SRealmName1=" + SRealmName1 + ", SRealmName2=" + SRealmName2 + ", LoginIp=" + LoginIp +
           ", LoginPort=" + std::to_string(LoginPort) + ", OpenId=" + OpenId + ", RealIp=" + RealIp +
           ", NUserId=" + std::to_string(NUserId) + ", SPassWord=" + Mask(SPassWord) +
           ", ThirdPartyAuthToken=" + Mask(ThirdPartyAuthToken) + ", HallSvrAuthToken=" + Mask(HallSvrAuthToken) +
           ", BattleSvrAuthToken=" + Mask(BattleSvrAuthToken) + ", gateways=" + std::to_string(VoGateLists.size()) +
           ", CurrentEnvContext=" + std::to_string(static_cast<int>(CurrentEnvContext)) + "}";
}

}  // namespace Vudura
