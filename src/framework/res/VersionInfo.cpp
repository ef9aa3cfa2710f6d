/*
 * Turns the text of a content list into a VersionInfo and back. Parse reads members through Int32
 * and Text, which throw on a wrong type, and its one handler turns a throw into a log line and an
 * empty result, so a caller gets the whole list or nothing. ToJson writes the same members that
 * Parse requires.
 */
#include "framework/res/VersionInfo.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Vudura {

namespace {

// A missing key throws from at(). The range is tested in 64 bits before narrowing, so 2147483648
// is refused instead of wrapping to a negative number.
std::int32_t Int32(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = object.at(key);
    if (!value.is_number_integer()) throw std::runtime_error(std::string(key) + " is not an integer");
    std::int64_t n = value.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        throw std::runtime_error(std::string(key) + " is out of range");
    return static_cast<std::int32_t>(n);
}

std::string Text(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = object.at(key);
    if (!value.is_string()) throw std::runtime_error(std::string(key) + " is not a text");
    return value.get<std::string>();
}

}  // namespace

std::optional<VersionInfo> VersionInfo::Parse(const std::string& text, const std::string& source) {
    try {
        nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object()) throw std::runtime_error("not a JSON object");
        VersionInfo info;
        info.Version = Text(json, "Version");
        const nlohmann::json& configs = json.at("Configs");
        if (!configs.is_array()) throw std::runtime_error("Configs is not a list");
        for (const nlohmann::json& entry : configs) {
            if (!entry.is_object()) throw std::runtime_error("an entry of Configs is not an object");
            // Filled by position: the order must match the fields of AssetBundleInfo, and swapping
            // Path and MD5 would still compile.
            info.Configs.push_back({Int32(entry, "Id"), Text(entry, "Path"), Text(entry, "MD5"), Int32(entry, "SvrType"),
                                    Int32(entry, "NSize")});
        }
        return info;
    } catch (const std::exception& e) {
        // Reached by the library's syntax and missing-key errors as well as by the throws above.
        engine::Log::Error("content list " + source + " is not valid: " + e.what());
        return std::nullopt;
    }
}

std::string VersionInfo::ToJson() const {
    // ordered_json keeps insertion order; the plain json type sorts its keys and would put Configs
    // before Version.
    nlohmann::ordered_json json;
    json["Version"] = Version;
    json["Configs"] = nlohmann::ordered_json::array();
    for (const AssetBundleInfo& e : Configs) {
        nlohmann::ordered_json entry;
        entry["Id"] = e.Id;
        entry["Path"] = e.Path;
        entry["MD5"] = e.MD5;
        entry["SvrType"] = e.SvrType;
        entry["NSize"] = e.NSize;
        json["Configs"].push_back(entry);
    }
    return json.dump();
}

}  // namespace Vudura
