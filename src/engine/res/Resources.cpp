/*
 * Finds resource files, reads them, and keeps loaded assets in a cache keyed by type and path.
 * Locate turns an extension-less path into a file, either on disk under the root or by asking the
 * installed source. The result goes back through ReadFile, ReadFileText or FileExists, which pick
 * the same place. The cache shares ownership with its users, so dropping an entry never destroys
 * an asset that is still held elsewhere.
 */
#include "engine/res/Resources.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/res/Asset.h"
#include "engine/res/JsonAsset.h"
#include "engine/res/ResourceSource.h"
#include "engine/res/TextAsset.h"

namespace engine {

namespace fs = std::filesystem;

Resources::Resources() : m_root(Paths::ResourceRoot()) {}

Resources::~Resources() = default;

Resources* Resources::Current() {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("Resources: no engine is running, nothing can be loaded");
        return nullptr;
    }
    return &engine->GetService<Resources>();
}

void Resources::SetRoot(std::string root) {
    m_root = std::move(root);
    // Cache keys carry only type and path, not the root, so old entries would otherwise answer for
    // files under the new one. Assets that callers already hold stay alive.
    m_cache.clear();
}

void Resources::SetSource(ResourceSource* source) {
    m_source = source;
    m_cache.clear();
}

std::optional<std::vector<std::uint8_t>> Resources::ReadFile(const fs::path& file) const {
    // generic_string gives "/" separators on every platform, the form in which a source names its
    // files.
    if (m_source) return m_source->Read(file.generic_string());
    return FileSystem::ReadBytes(file.string());
}

std::optional<std::string> Resources::ReadFileText(const fs::path& file) const {
    if (!m_source) return FileSystem::ReadText(file.string());
    std::optional<std::vector<std::uint8_t>> bytes = m_source->Read(file.generic_string());
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Resources::FileExists(const fs::path& file) const {
    // The name already carries its extension, so the search for a file with some other extension
    // is switched off.
    if (m_source) return m_source->Find(file.generic_string(), {""}, false).has_value();
    return FileSystem::Exists(file.string());
}

bool Resources::IsSafePath(std::string_view path) {
    auto refuse = [path](const char* why) {
        Log::Error("Resources: refusing path \"" + std::string(path) + "\": " + why);
        return false;
    };
    if (path.empty()) return refuse("it is empty");
    if (path.front() == '/' || path.front() == '\\') return refuse("absolute paths are not resource paths");
    if (path.size() >= 2 && path[1] == ':') return refuse("absolute paths are not resource paths");
    size_t start = 0;
    // Walks the path segment by segment, splitting on both kinds of slash. Only a whole segment
    // equal to ".." is refused: "a/../b" fails while "a..b" passes. After the last segment `start`
    // becomes size + 1, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return refuse("it leads out of the resource root");
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Resources::Locate(std::string_view path, const std::vector<std::string>& extensions,
                                          bool anyExtension, const char* assetType) const {
    // The check comes before the source and disk branches, so both refuse the same paths.
    if (!IsSafePath(path)) return std::nullopt;
    if (m_source) {
        if (std::optional<std::string> found = m_source->Find(path, extensions, anyExtension)) return fs::path(*found);
        Log::Warning("Resources: no " + std::string(assetType) + " at \"" + std::string(path) + "\" in the bundles");
        return std::nullopt;
    }
    const fs::path base = fs::path(m_root) / fs::path(std::string(path));
    std::error_code ec;
    for (const std::string& ext : extensions) {
        fs::path candidate = base;
        // += appends the text without a separator, so "Config/Shape" and ".json" make
        // "Config/Shape.json"; /= would look for a file inside a folder named Shape. The
        // error_code overload keeps a failed check from throwing.
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    if (anyExtension) {
        // Several files may share the name; sorting keeps the choice the same on every machine.
        std::vector<fs::path> matches;
        const std::string leaf = base.filename().string();
        // A missing folder sets `ec`, which ends the loop with no matches instead of throwing.
        // stem() removes only the last extension, so "hall.png" matches the leaf "hall" but
        // "hall.sprite.json", with stem "hall.sprite", does not.
        for (fs::directory_iterator it(base.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec) && it->path().stem().string() == leaf) matches.push_back(it->path());
        }
        if (!matches.empty()) return *std::min_element(matches.begin(), matches.end());
    }
    Log::Warning("Resources: no " + std::string(assetType) + " at \"" + std::string(path) + "\"");
    return std::nullopt;
}

std::shared_ptr<Asset> Resources::Cached(const Key& key) const {
    auto it = m_cache.find(key);
    return it == m_cache.end() ? nullptr : it->second;
}

void Resources::Store(Key key, std::shared_ptr<Asset> asset) { m_cache[std::move(key)] = std::move(asset); }

std::shared_ptr<const std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
    std::shared_ptr<TextAsset> text = Load<TextAsset>(path);
    if (!text) return nullptr;
    // This shared_ptr points at the bytes but shares ownership of the whole asset. While a caller
    // holds it, the use count stays above one and UnloadUnusedAssets leaves the asset cached.
    return {text, &text->bytes()};
}

std::shared_ptr<const nlohmann::ordered_json> Resources::LoadJson(std::string_view path) {
    std::shared_ptr<JsonAsset> json = Load<JsonAsset>(path);
    if (!json) return nullptr;
    return {json, &json->json()};
}

int Resources::UnloadUnusedAssets() {
    int dropped = 0;
    // An asset may hold others (a material its texture), so repeat until a pass drops nothing.
    for (bool again = true; again;) {
        again = false;
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            // A count of one means the cache is the only owner. If a texture is visited before the
            // material holding it, its count is still two and it survives this pass; erasing the
            // material lowers it to one, and the next pass drops it. Assets that own each other in
            // a circle never get down to one.
            if (it->second.use_count() == 1) {
                it = m_cache.erase(it);
                ++dropped;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

// Releases only the cache's share. An asset still held by a caller lives on, but the next load of
// its path reads the file again and makes a separate object.
void Resources::ClearCache() { m_cache.clear(); }

}  // namespace engine
