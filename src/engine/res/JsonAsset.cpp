/*
 * Loads a JSON file through the resource store into an asset, turning an unreadable file or a
 * syntax error into a warning and null.
 */
#include "engine/res/JsonAsset.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/res/Resources.h"

namespace engine {

const std::vector<std::string>& JsonAsset::Extensions() {
    static const std::vector<std::string> extensions{".json", ".txt"};
    return extensions;
}

std::shared_ptr<JsonAsset> JsonAsset::LoadFile(Resources& store, const std::string& path, const std::filesystem::path& file) {
    std::optional<std::string> text = store.ReadFileText(file);
    if (!text) {
        Log::Warning("Resources: cannot read " + file.string());
        return nullptr;
    }
    try {
        // Parsed with the library's defaults, so a comment in the file is a syntax error here,
        // unlike in JsonFile.
        return std::make_shared<JsonAsset>(path, Json::parse(*text));
    } catch (const Json::exception& e) {
        Log::Warning("Resources: " + file.string() + " is not valid JSON: " + e.what());
        return nullptr;
    }
}

JsonAsset::JsonAsset(std::string path, Json json) : Asset(std::move(path)), m_json(std::move(json)) {}

}  // namespace engine
