#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/res/Asset.h"

namespace engine {

class Resources;

// A JSON data file, parsed once and shared. Member order is kept as written, since designers
// read and diff these files.
class JsonAsset final : public Asset {
public:
    using Json = nlohmann::ordered_json;

    static constexpr const char* ASSET_TYPE = "JSON";
    static constexpr bool ANY_EXTENSION = true;
    static const std::vector<std::string>& Extensions();
    static std::shared_ptr<JsonAsset> LoadFile(Resources& store, const std::string& path,
                                               const std::filesystem::path& file);

    JsonAsset(std::string path, Json json);

    const Json& json() const { return m_json; }

private:
    Json m_json;
};

}  // namespace engine
