#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vudura {

// One bundle file of a content list.
struct AssetBundleInfo {
    std::int32_t Id = 0;
    std::string Path;  // relative to the platform folder, "/"-separated; an entry's identity
    std::string MD5;
    std::int32_t SvrType = 0;
    std::int32_t NSize = 0;
};

// A content list, "Config.txt": {"Version": "1.0.3", "Configs": [{"Id", "Path", "MD5",
// "SvrType", "NSize"}, ...]} as compact JSON, members in that order.
struct VersionInfo {
    std::string Version;
    std::vector<AssetBundleInfo> Configs;

    // Nothing (logged with `source` and what was wrong) when the text is not such a list.
    static std::optional<VersionInfo> Parse(const std::string& text, const std::string& source);
    std::string ToJson() const;
};

}  // namespace Vudura
