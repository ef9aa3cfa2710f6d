/*
 * Fills the shared AppBaseDataVO record that the rest of start-up reads. Values come from three
 * places: the scene's properties, read by Deserialize into the members; the settings files; and
 * the command line. OnInit first lets ApplySettings merge them into the record, then starts crash
 * reporting, adds the view manager and starts usage analytics. The members must hold the scene's
 * values before OnInit runs, because ApplySettings copies them as they stand.
 */
#include "game/startup/LoadingInitMgrBehaviour.h"

#include "engine/core/Log.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/sdk/CrashReportMgr.h"
#include "framework/sdk/UsageAnalyticsMgr.h"
#include "game/startup/LoadingUIMgrBehaviour.h"
#include "game/startup/ResourceMode.h"
#include "game/startup/StartupSettings.h"

namespace game {

// Each getter is given the member's current value as its fallback, so a property the scene leaves
// out keeps the default from the header. For the five key properties just the name is logged; the
// value is not read.
void LoadingInitMgrBehaviour::Deserialize(const engine::PropertyReader& reader) {
    for (const char* secret : {"SKey", "SSvrKey", "SecretKey", "SPublicKey", "SPassWords"})
        if (reader.Has(secret))
            engine::Log::Warning(std::string("LoadingInitMgrBehaviour: \"") + secret +
                                 "\" in scene data is ignored; keys belong in " + StartupSettings::FILE);
    IsOpenCheckAsset = reader.GetBool("IsOpenCheckAsset", IsOpenCheckAsset);
    // Read as a plain number so that it can be checked before the cast to the enum. A scene value
    // of 2, for example, matches neither mode, so the member keeps what it had, Resource unless
    // something set it earlier.
    const int loadType = reader.GetInt("ResLoadType", static_cast<int>(ResLoadType));
    if (loadType == static_cast<int>(Vudura::ResLoadType::AssetBundle) ||
        loadType == static_cast<int>(Vudura::ResLoadType::Resource))
        ResLoadType = static_cast<Vudura::ResLoadType>(loadType);
    else
        engine::Log::Warning("LoadingInitMgrBehaviour: ResLoadType " + std::to_string(loadType) +
                             " is neither 0 (bundles) nor 1 (resources); resources are used");
    GameType = reader.GetInt("GameType", GameType);
    IsOpenTestPanel = reader.GetBool("IsOpenTestPanel", IsOpenTestPanel);
    IsOpenDebug = reader.GetBool("IsOpenDebug", IsOpenDebug);
}

void LoadingInitMgrBehaviour::OnInit() {
    // Must come first: the analytics start below reads its switch and its key from the record this
    // fills.
    ApplySettings();
    Vudura::CrashReportMgr::Start(IsOpenDebug);

    // A view manager already placed on the object by the scene is kept, so there are never two
    // from here.
    if (!gameObject()->GetComponent<LoadingUIMgrBehaviour>()) gameObject()->AddComponent<LoadingUIMgrBehaviour>();

    const Vudura::AppBaseDataVO& data = Vudura::AppBaseDataVO::Ins();
    Vudura::UsageAnalyticsMgr::Start(data.IsOpenUsageAnalytics, data.UsageAnalyticsKey);
}

// The login scene's initialiser calls this too, so both scenes fill the record by the same rules.
void LoadingInitMgrBehaviour::ApplySettings() {
    const StartupSettings settings = StartupSettings::Load();
    SKey = settings.SKey;
    SSvrKey = settings.SSvrKey;
    SecretKey = settings.SecretKey;
    SPublicKey = settings.SPublicKey;
    SPassWords = settings.SPassWords;

    Vudura::AppBaseDataVO& data = Vudura::AppBaseDataVO::Ins();
    data.SKey = SKey;
    data.SSvrKey = SSvrKey;
    data.SecretKey = SecretKey;
    data.SPublicKey = SPublicKey;
    data.SPassWords = SPassWords;
    data.SLoginSalt = settings.SLoginSalt;
    data.SmsUrl = settings.SmsUrl;
    data.SmsKey = settings.SmsKey;
    data.SmsTemplate = settings.SmsTemplate;
    data.ApplyDefaultLoginIp(settings.LoginIp);
    // Comes after the settings' address so that a host from the command line wins. The port is
    // taken together with the host; a port given without one changes nothing here.
    if (!StartupSettings::CommandLineServerHost().empty()) {
        data.LoginIp = StartupSettings::CommandLineServerHost();
        data.LoginPort = StartupSettings::CommandLineServerPort();
    }
    // The run's setting (or --res-mode) chooses where resources come from; the scene's value
    // stands when neither says.
    if (settings.res_mode == ResourceMode::BUNDLES) ResLoadType = Vudura::ResLoadType::AssetBundle;
    if (settings.res_mode == ResourceMode::RESOURCES) ResLoadType = Vudura::ResLoadType::Resource;
    data.MaxFrameBytes = settings.link_max_frame_bytes;
    // The network manager asks the address-echo service on its first frame.
    data.IpEchoUrl = settings.ip_echo_url;
    data.IsUpdate = IsOpenCheckAsset;
    // Copied after the two res_mode checks so the record gets the final choice: a scene value of 1
    // with res_mode "bundles" ends up as AssetBundle.
    data.ResLoadType = ResLoadType;
    // The scene may offer the test panel; a player sees it only in a run started for debugging.
    data.IsOpenTestPanel = IsOpenTestPanel && settings.debug;
    data.IsOpenDebug = IsOpenDebug;
    data.IsOpenUsageAnalytics = settings.usageAnalytics;
    data.IsOpenSocialNetwork = settings.socialNetwork;
    data.UsageAnalyticsKey = settings.UsageAnalyticsKey;
    // Any value but 0 selects the regular set with its two realm names; 0, the default, selects
    // the debug set with one.
    if (GameType != 0)
        data.SetRegularData(settings.RegularRealmName1, settings.RegularRealmName2);
    else
        data.SetDebugData(settings.DebugRealmName1);
}

}  // namespace game
