#pragma once

#include <any>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "framework/messaging/Singleton.h"
#include "framework/net/EnvContext.h"
#include "framework/net/MsgTypeClient2Server.h"
#include "framework/net/NetType.h"
#include "framework/net/SvrType.h"
#include "framework/net/VoGameConfig.h"
#include "framework/net/VoGateWayItem.h"
#include "framework/res/ResLoadType.h"

namespace Vudura {

// The application data record: deployment settings and keys, server addresses, the player's
// public address and where the application is. Filled at start-up by the start-up scene's
// initialiser; the networking layers read it.
//
// The keys are secrets of the deployment: they come from the settings file, and nothing here
// prints or logs them (ToString masks them).
class AppBaseDataVO : public Singleton<AppBaseDataVO> {
public:
    static constexpr int DEFAULT_LOGIN_PORT = 6101;
    static constexpr const char* LOGIN_IP_KEY = "LOGIN_IP";
    static constexpr const char* LOGIN_PORT_KEY = "LOGIN_PORT";
    static constexpr const char* OPEN_ID_KEY = "OPEN_ID";

    // Reads LoginIp, LoginPort and OpenId from the preferences when they hold them.
    AppBaseDataVO();

    // In order: the signing key of the verification-code request, the server-link DES key, a
    // key no code reads, the account service's RSA public key, the DES key of its replies.
    std::string SKey;
    std::string SSvrKey;
    std::string SecretKey;
    std::string SPublicKey;
    std::string SPassWords;
    // The salt of the login signature, shared with the server.
    std::string SLoginSalt;
    // The SMS-sending service of SdkMgr::SmsVerification: its address, the account key it
    // knows us by (a secret) and the message template it fills with the code.
    std::string SmsUrl;
    std::string SmsKey;
    std::string SmsTemplate;

    // The configuration-service addresses.
    std::string SRealmName1;
    std::string SRealmName2;

    bool IsUpdate = false;
    // The content update has run in this process (the login scene's, before the hall), so the
    // hall's scene does not run it again.
    bool AssetsUpdatedThisRun = false;
    Vudura::ResLoadType ResLoadType = Vudura::ResLoadType::AssetBundle;
    bool IsOpenTestPanel = false;
    bool IsOpenDebug = false;
    // The outside services of start-up, off unless the settings turn them on, and the
    // usage-analytics service's application key (a secret).
    bool IsOpenUsageAnalytics = false;
    bool IsOpenSocialNetwork = false;
    std::string UsageAnalyticsKey;

    // Where the server link connects. LoginIp is empty until the preferences or the settings
    // give one (ApplyDefaultLoginIp).
    std::string LoginIp;
    int LoginPort = DEFAULT_LOGIN_PORT;
    std::string OpenId;
    // The largest frame the server link accepts; a longer one closes the link (a setting).
    std::size_t MaxFrameBytes = 1u << 20;
    // The address-echo service asked once at start-up ("": not asked; a setting).
    std::string IpEchoUrl;

    std::string Nickname = "Nickname";
    std::string RealIp;
    Vudura::VoGameConfig VoGameConfig;
    std::vector<VoGateWayItem> VoGateLists;
    std::map<Vudura::SvrType, std::any> dicSvrList;
    int NChannelCode = 0;

    std::int64_t NUserId = 0;
    std::string SPassWord;
    std::string HeadImgUrl;
    std::string Unionid;
    int sex = 0;
    std::string HallIp;
    int HallPort = 0;
    std::string BattleIp;
    int BattlePort = 0;
    std::string ThirdPartyAuthToken;
    std::string HallSvrAuthToken;
    std::string BattleSvrAuthToken;
    std::string RechargeTips;
    std::string ServiceTips;

    EnvContext CurrentEnvContext = EnvContext::none;
    NetType CurrentNetType = NetType::none;
    MsgTypeClient2Server NetMsgTypeC2S = MsgTypeClient2Server::Ptotobuf;
    // The hall and battle connections' owners, when a game has them (this one has none).
    void* HallNetControl = nullptr;
    void* BattleNetControl = nullptr;

    // Inserts or replaces the per-server data of `type`.
    void AddDic(Vudura::SvrType type, std::any obj) { dicSvrList[type] = std::move(obj); }
    void ClearDic() { dicSvrList.clear(); }

    // The regular deployment has two configuration services, the debug one a single one (the
    // second address is left empty). The addresses are deployment settings, so the caller
    // passes them in.
    void SetRegularData(const std::string& realmName1, const std::string& realmName2);
    void SetDebugData(const std::string& realmName1);

    // The settings' login-server address, used unless the preferences hold a sound one.
    void ApplyDefaultLoginIp(const std::string& defaultIp);

    // "head path" with sex 1 (a number 100001..100008) or 2 (200001..200008), chosen at random.
    static std::string RandomYouKeHeadUrl(int& sex);

    // The record for a log line or a debug view: every key, password and token as "***".
    std::string ToString() const;
};

}  // namespace Vudura
