/*
 * Builds the run's settings in layers, each written over the one before: the defaults, the shipped
 * file, the optional file in the data folder, then the command line. ReadFile matches each JSON
 * key against tables of member pointers and writes just the members it finds, which is what lets a
 * later file change one value and leave the rest. A bad value costs that key alone, while a file
 * that does not parse changes nothing. Nothing is cached, so each Load reads the files again.
 */
#include "game/startup/StartupSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/res/Resources.h"

namespace game {
namespace {

// Pairs each text key with the member it fills. A new text setting needs a row here, or ReadFile
// reports its key as unknown.
std::vector<std::pair<const char*, std::string StartupSettings::*>> Fields() {
    return {{"SKey", &StartupSettings::SKey},
            {"SSvrKey", &StartupSettings::SSvrKey},
            {"SecretKey", &StartupSettings::SecretKey},
            {"SPublicKey", &StartupSettings::SPublicKey},
            {"SPassWords", &StartupSettings::SPassWords},
            {"SLoginSalt", &StartupSettings::SLoginSalt},
            {"LoginIp", &StartupSettings::LoginIp},
            {"SmsUrl", &StartupSettings::SmsUrl},
            {"SmsKey", &StartupSettings::SmsKey},
            {"SmsTemplate", &StartupSettings::SmsTemplate},
            {"RegularRealmName1", &StartupSettings::RegularRealmName1},
            {"RegularRealmName2", &StartupSettings::RegularRealmName2},
            {"DebugRealmName1", &StartupSettings::DebugRealmName1},
            {"SzInterfaceUrl", &StartupSettings::SzInterfaceUrl},
            {"ip_echo_url", &StartupSettings::ip_echo_url},
            {"asset_url", &StartupSettings::asset_url},
            {"ca_file", &StartupSettings::ca_file},
            {"res_mode", &StartupSettings::res_mode},
            {"UsageAnalyticsKey", &StartupSettings::UsageAnalyticsKey}};
}

// The same kind of table for the settings that must be true or false; ReadFile looks here first.
std::vector<std::pair<const char*, bool StartupSettings::*>> Switches() {
    return {{"debug", &StartupSettings::debug},
            {"usageAnalytics", &StartupSettings::usageAnalytics},
            {"socialNetwork", &StartupSettings::socialNetwork},
            {"login_account", &StartupSettings::login_account},
            {"login_guest", &StartupSettings::login_guest},
            {"login_phone", &StartupSettings::login_phone}};
}

// Handled apart from both tables because it is a number with a permitted range.
constexpr const char* LINK_MAX_FRAME_KEY = "link_max_frame_bytes";

// An empty folder gives an empty path, which Load takes as "no such file", rather than a bare file
// name looked up in the working directory. Both "/data" and "/data/" give "/data/" followed by the
// file name.
std::string Join(const std::string& dir, const char* file) {
    if (dir.empty()) return {};
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

}  // namespace

// Returns true once the text is a JSON object, even if some of its keys were ignored. A file that
// cannot be read returns false with no message from here.
bool StartupSettings::ReadFile(const std::string& path, StartupSettings& settings) {
    const std::optional<std::string> text = engine::FileSystem::ReadText(path);
    if (!text) return false;
    nlohmann::json root;
    try {
        // The arguments mean no callback, exceptions on, and comments allowed in the file. Parsing
        // finishes before any member is written, so a failure halfway leaves the settings as they
        // were.
        root = nlohmann::json::parse(*text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the text it stopped at, which may be part of a key.
        engine::Log::Error("settings: " + path + " is not valid JSON (at byte " + std::to_string(e.byte) +
                           "); its values are not used");
        return false;
    } catch (const nlohmann::json::exception&) {
        // A number too large for any type, for one: the text is JSON the settings cannot hold.
        engine::Log::Error("settings: " + path + " holds a value that cannot be read; its values are not used");
        return false;
    }
    // An array would otherwise be walked with its indices as keys, giving one unknown-key warning
    // per element.
    if (!root.is_object()) {
        engine::Log::Error("settings: " + path + " is not a JSON object; its values are not used");
        return false;
    }
    const auto fields = Fields();
    const auto switches = Switches();
    for (const auto& [key, value] : root.items()) {
        // The capture gives the key a name of its own because a structured binding cannot be
        // captured directly before C++20.
        auto onOff = std::find_if(switches.begin(), switches.end(), [&key = key](const auto& s) { return key == s.first; });
        if (onOff != switches.end()) {
            if (!value.is_boolean()) {
                engine::Log::Warning("settings: " + path + ": \"" + key + "\" is not true or false; ignored");
                continue;
            }
            settings.*(onOff->second) = value.get<bool>();
            engine::Log::Info("settings: \"" + key + "\" read from " + path);
            continue;
        }
        if (key == LINK_MAX_FRAME_KEY) {
            // The type test comes first, so the number is fetched only when it is a non-negative
            // integer; -1, 4096.0 and "4096" are all turned down. Both limits are inclusive, and
            // the comparison is done in 64 bits before the cast to size_t.
            if (!value.is_number_unsigned() || value.get<std::uint64_t>() < MIN_LINK_MAX_FRAME ||
                value.get<std::uint64_t>() > MAX_LINK_MAX_FRAME) {
                engine::Log::Warning("settings: " + path + ": \"" + key + "\" is not a whole number from " +
                                     std::to_string(MIN_LINK_MAX_FRAME) + " to " + std::to_string(MAX_LINK_MAX_FRAME) +
                                     "; ignored");
                continue;
            }
            settings.link_max_frame_bytes = static_cast<std::size_t>(value.get<std::uint64_t>());
            engine::Log::Info("settings: \"" + key + "\" read from " + path);
            continue;
        }
        auto field = std::find_if(fields.begin(), fields.end(), [&key = key](const auto& f) { return key == f.first; });
        if (field == fields.end()) {
            engine::Log::Warning("settings: " + path + ": unknown key \"" + key + "\" ignored");
            continue;
        }
        if (!value.is_string()) {
            engine::Log::Warning("settings: " + path + ": \"" + key + "\" is not a text; ignored");
            continue;
        }
        // An empty text counts as a value too, so "" in the second file clears what the first one
        // set.
        settings.*(field->second) = value.get<std::string>();
        engine::Log::Info("settings: \"" + key + "\" read from " + path);
    }
    return true;
}

// With "debug": true in the shipped file and just "res_mode": "bundles" in the data folder's file,
// the result has both. A missing or broken file does not stop the load; the values gathered so far
// stand.
StartupSettings StartupSettings::Load(const std::string& installDir, const std::string& dataDir) {
    StartupSettings settings;
    const std::string shipped = Join(installDir, FILE);
    if (shipped.empty() || !engine::FileSystem::Exists(shipped))
        engine::Log::Warning("settings: " + (shipped.empty() ? std::string(FILE) : shipped) +
                             " is missing; keys and addresses stay empty");
    else
        ReadFile(shipped, settings);
    // The override is optional: most installs have none.
    const std::string local = Join(dataDir, FILE);
    if (!local.empty() && engine::FileSystem::Exists(local)) ReadFile(local, settings);
    // The command line can turn debugging on but not off: without the flag, the files' value
    // stays.
    if (s_commandLineDebug) settings.debug = true;
    if (!s_commandLineResMode.empty()) settings.res_mode = s_commandLineResMode;
    return settings;
}

// The current store's root is preferred, so the settings come from the same folder as the
// resources; the default root serves while there is no store.
StartupSettings StartupSettings::Load() {
    const engine::Resources* store = engine::Resources::Current();
    const std::string installDir = store ? store->Root() : engine::Paths::ResourceRoot();
    return Load(installDir, engine::Paths::DataDir());
}

}  // namespace game
