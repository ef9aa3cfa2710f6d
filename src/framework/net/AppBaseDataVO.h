#pragma once

#include <string>

#include "framework/messaging/Singleton.h"
#include "framework/net/EnvContext.h"
#include "framework/res/ResLoadType.h"

namespace Vudura {

// The application data record: deployment settings and keys, the configuration-service
// addresses, the player's public address and where the application is. Filled at start-up by
// the start-up scene's initialiser; the networking layers read it.
//
// The keys are secrets of the deployment: they come from the settings file, and nothing here
// prints or logs them.
class AppBaseDataVO : public Singleton<AppBaseDataVO> {
public:
    // In order: the signing key of the verification-code request, the server-link DES key, a
    // key no code reads, the account service's RSA public key, the DES key of its replies.
    std::string SKey;
    std::string SSvrKey;
    std::string SecretKey;
    std::string SPublicKey;
    std::string SPassWords;

    // The configuration-service addresses.
    std::string SRealmName1;
    std::string SRealmName2;

    bool IsUpdate = false;
    Vudura::ResLoadType ResLoadType = Vudura::ResLoadType::AssetBundle;
    bool IsOpenTestPanel = false;
    bool IsOpenDebug = false;

    std::string Nickname = "Nickname";
    std::string RealIp;
    int NChannelCode = 0;

    EnvContext CurrentEnvContext = EnvContext::none;

    // The regular deployment has two configuration services, the debug one a single one (the
    // second address is left empty). The addresses are deployment settings, so the caller
    // passes them in.
    void SetRegularData(const std::string& realmName1, const std::string& realmName2);
    void SetDebugData(const std::string& realmName1);
};

}  // namespace Vudura
