#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace game {

// The deployment's keys, passwords and configuration-service addresses. They are secrets of a
// deployment, so they live in a settings file beside the installed resources, never in code or
// scene data:
//   <resource root>/Config/settings.json   shipped with the game
//   <data folder>/Config/settings.json     the player's or operator's override, key by key
// Both are JSON objects of strings (comments allowed), except "debug", a true or false that
// offers the tester's debug panel in a level (as the --debug option does). A missing or broken file leaves its values
// as they were (empty to begin with) and says so in the log. The log names keys and files only,
// never a value.
struct StartupSettings {
    static constexpr const char* FILE = "Config/settings.json";

    std::string SKey;
    std::string SSvrKey;
    std::string SecretKey;
    std::string SPublicKey;
    std::string SPassWords;
    // The login signature's salt, shared with the server, and the login server's address when
    // the player has not picked one (the preference "LOGIN_IP").
    std::string SLoginSalt;
    std::string LoginIp;
    // The SMS-sending service: its address, our account key there, the message template.
    std::string SmsUrl;
    std::string SmsKey;
    std::string SmsTemplate;
    // The two configuration services of the regular deployment, and the debug one.
    std::string RegularRealmName1;
    std::string RegularRealmName2;
    std::string DebugRealmName1;
    // The account web service's base address ("http://host:port/api/") and which login buttons
    // show, until the server's game configuration says otherwise. A desktop has no sign-in SDK
    // for the account button, so it is off unless asked for.
    std::string SzInterfaceUrl;
    bool login_account = false;
    bool login_guest = true;
    bool login_phone = true;
    // The debug panel's button is shown in a level.
    bool debug = false;
    // The outside services, each off unless turned on here ("usageAnalytics", "socialNetwork"),
    // and the usage-analytics service's application key.
    bool usageAnalytics = false;
    bool socialNetwork = false;
    std::string UsageAnalyticsKey;

    // The --debug option of this run: turns "debug" on whatever the files say.
    static void SetDebugFromCommandLine(bool on) { s_commandLineDebug = on; }
    // The --res-mode option of this run ("" : none): wins over "res_mode".
    static void SetResModeFromCommandLine(std::string mode) { s_commandLineResMode = std::move(mode); }
    // The login server the command line named (--server), over the settings and the preferences.
    static void SetServerFromCommandLine(std::string host, int port) {
        s_commandLineServerHost = std::move(host);
        s_commandLineServerPort = port;
    }
    static const std::string& CommandLineServerHost() { return s_commandLineServerHost; }
    static int CommandLineServerPort() { return s_commandLineServerPort; }
    // Content delivery (not secrets, but deployment choices like the addresses above):
    // the address-echo service asked once at start-up ("" : not asked),
    std::string ip_echo_url;
    // the content server of the hot update ("": no update), ending in "/",
    std::string asset_url;
    // a PEM file of the authorities HTTPS servers are checked against ("": the system's store),
    std::string ca_file;
    // "resources" (the default) or "bundles".
    std::string res_mode;
    // The largest frame the game-server link accepts, in bytes (a number; 1 MiB unless set).
    std::size_t link_max_frame_bytes = DEFAULT_LINK_MAX_FRAME;
    static constexpr std::size_t DEFAULT_LINK_MAX_FRAME = 1u << 20;
    // A limit outside this range is refused: below it no frame fits, above it one frame could
    // take a sizeable part of the memory.
    static constexpr std::size_t MIN_LINK_MAX_FRAME = 64;
    static constexpr std::size_t MAX_LINK_MAX_FRAME = 64u << 20;

    // The shipped file under `installDir`, then the override under `dataDir` (either may be "").
    static StartupSettings Load(const std::string& installDir, const std::string& dataDir);
    // The same from the resource root in use and engine::Paths::DataDir().
    static StartupSettings Load();

    // Applies one file over `settings`; false (logged) when it is missing or cannot be read.
    static bool ReadFile(const std::string& path, StartupSettings& settings);

private:
    static inline bool s_commandLineDebug = false;
    static inline std::string s_commandLineResMode;
    static inline std::string s_commandLineServerHost;
    static inline int s_commandLineServerPort = 0;
};

}  // namespace game
