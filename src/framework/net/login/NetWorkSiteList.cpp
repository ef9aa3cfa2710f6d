/*
 * Reads the list of servers for the picker from a JSON file and keeps the entries that pass its
 * checks. Load picks the file and reads it, then Parse checks the text and builds the list.
 * Trouble with the file as a whole gives an empty list, while a bad entry is skipped and the
 * others stay. Both cases are logged and neither is reported to the caller in another way.
 */
#include "framework/net/login/NetWorkSiteList.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/res/Resources.h"
#include "framework/net/login/ServerAddress.h"

namespace Vudura {
namespace {

// An empty folder gives an empty path, which Load takes as "no file"; joining anyway would point
// at the root of the file system.
std::string Join(const std::string& dir, const char* file) {
    if (dir.empty()) return {};
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

// A port may be written as a number or as decimal text; either way the switch's rule applies.
std::optional<int> Port(const nlohmann::json& value) {
    // The parser stores whole numbers without a sign as unsigned, so -1 and 8080.0 do not pass
    // here. The range is checked on the 64-bit value before the cast, so a huge number cannot wrap
    // into a valid port.
    if (value.is_number_unsigned()) {
        const std::uint64_t port = value.get<std::uint64_t>();
        if (port >= 1 && port <= 65535) return static_cast<int>(port);
        return std::nullopt;
    }
    if (value.is_string()) return ServerAddress::ParsePort(value.get_ref<const std::string&>());
    return std::nullopt;
}

}  // namespace

std::vector<NetData> NetWorkSiteList::Parse(std::string_view text, const std::string& source) {
    std::vector<NetData> sites;
    // Checked before parsing, so an oversized text costs no parsing work or memory.
    if (text.size() > MAX_FILE_BYTES) {
        engine::Log::Error("server list: " + source + " is larger than " + std::to_string(MAX_FILE_BYTES) +
                           " bytes; no servers are offered");
        return sites;
    }
    nlohmann::json root;
    try {
        // The last two arguments make errors throw and let the file contain comments.
        root = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        // Of the library's exceptions, parse_error is the one that carries a byte position.
        const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e);
        engine::Log::Error("server list: " + source + " is not valid JSON" +
                           (parse ? " (at byte " + std::to_string(parse->byte) + ")" : std::string()) +
                           "; no servers are offered");
        return sites;
    }
    if (!root.is_array()) {
        engine::Log::Error("server list: " + source + " is not a JSON array; no servers are offered");
        return sites;
    }
    for (std::size_t i = 0; i < root.size(); ++i) {
        // Counts accepted entries, so skipped ones do not use up the limit. Testing at the top of
        // the loop means a list that ends exactly at the limit gives no warning.
        if (sites.size() == MAX_ENTRIES) {
            engine::Log::Warning("server list: " + source + " names more than " + std::to_string(MAX_ENTRIES) +
                                 " servers; the rest are left out");
            break;
        }
        const nlohmann::json& entry = root[i];
        const std::string where = source + " entry " + std::to_string(i + 1);
        // The order matters: each key is looked up after contains has confirmed it, because
        // reading a missing key of a const object is undefined.
        if (!entry.is_object() || !entry.contains("ip") || !entry["ip"].is_string() || !entry.contains("prot")) {
            engine::Log::Warning("server list: " + where + " needs an \"ip\" text and a \"prot\"; skipped");
            continue;
        }
        NetData site;
        site.ip = entry["ip"].get<std::string>();
        if (!ServerAddress::IsIp(site.ip)) {
            engine::Log::Warning("server list: " + where + ": \"ip\" is not four numbers of 0..255; skipped");
            continue;
        }
        const std::optional<int> port = Port(entry["prot"]);
        if (!port) {
            engine::Log::Warning("server list: " + where + ": \"prot\" is not a port of 1..65535; skipped");
            continue;
        }
        site.prot = *port;
        // A missing "desc" leaves the text empty, but one of the wrong type or length drops the
        // whole entry.
        if (entry.contains("desc")) {
            if (!entry["desc"].is_string() || entry["desc"].get_ref<const std::string&>().size() > MAX_DESC_BYTES) {
                engine::Log::Warning("server list: " + where + ": \"desc\" is not a text of at most " +
                                     std::to_string(MAX_DESC_BYTES) + " bytes; skipped");
                continue;
            }
            site.desc = entry["desc"].get<std::string>();
        }
        sites.push_back(std::move(site));
    }
    return sites;
}

std::vector<NetData> NetWorkSiteList::Load(const std::string& installDir, const std::string& dataDir) {
    std::string path = Join(dataDir, FILE);
    // The data folder's file replaces the installed one and is not merged with it. Once it exists,
    // a failure to read or parse it does not lead back to the installed file.
    if (path.empty() || !engine::FileSystem::Exists(path)) path = Join(installDir, FILE);
    if (path.empty() || !engine::FileSystem::Exists(path)) {
        engine::Log::Info("server list: no " + std::string(FILE) + "; the picker offers no servers");
        return {};
    }
    const std::optional<std::string> text = engine::FileSystem::ReadText(path);
    if (!text) {
        engine::Log::Error("server list: " + path + " cannot be read; no servers are offered");
        return {};
    }
    return Parse(*text, path);
}

// Prefers the root of the resource store in use, and asks Paths when there is none.
std::vector<NetData> NetWorkSiteList::Load() {
    const engine::Resources* store = engine::Resources::Current();
    return Load(store ? store->Root() : engine::Paths::ResourceRoot(), engine::Paths::DataDir());
}

}  // namespace Vudura
