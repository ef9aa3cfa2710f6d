#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

class Asset;
class Resources;
class ResourceSource;

// What an asset class tells the store about itself:
//   ASSET_TYPE      its name in log lines
//   Extensions()    the file extensions tried, in order, after the extension-less path
//   ANY_EXTENSION   whether a file of that name with some other extension also serves
//   LoadFile(...)   reads the located file; null (after logging why) when it cannot
template <class T>
concept LoadableAsset = std::derived_from<T, Asset> &&
    requires(Resources& store, const std::string& path, const std::filesystem::path& file) {
        { T::ASSET_TYPE } -> std::convertible_to<const char*>;
        { T::ANY_EXTENSION } -> std::convertible_to<bool>;
        { T::Extensions() } -> std::convertible_to<const std::vector<std::string>&>;
        { T::LoadFile(store, path, file) } -> std::convertible_to<std::shared_ptr<T>>;
    };

// The built-in resource store: a root folder of assets addressed by paths relative to it and
// without extension ("Config/Shape", "Material/imageMat 1"). Loads are typed and cached per type
// and path, so every screen that asks for "Common/Res/Materials/Gray" shares one material.
// A path that names nothing is logged (path and type) and loads as null. Resource paths come
// from data files, so a path that would leave the root ("..", absolute) is refused.
//
// One store per engine (an engine service); it starts at Paths::ResourceRoot(), which the app
// points at the installed share folder and tests at a fixture folder of their own.
class Resources final : public EngineService {
public:
    Resources();
    ~Resources() override;

    // The running engine's store; null (logged) when no engine runs.
    static Resources* Current();

    // Changes the root and forgets everything cached from the old one.
    void SetRoot(std::string root);
    const std::string& Root() const { return m_root; }

    // Reads every file from `source` instead of the root (null: the root again), forgetting
    // what was cached. The source is not owned: it stays alive while installed.
    void SetSource(ResourceSource* source);
    ResourceSource* Source() const { return m_source; }

    // A file Locate found (or a sibling of one), from the source in use; nothing when it is
    // missing or cannot be read. Asset classes read through these, never from the disk.
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file) const;
    std::optional<std::string> ReadFileText(const std::filesystem::path& file) const;
    bool FileExists(const std::filesystem::path& file) const;

    template <LoadableAsset T>
    std::shared_ptr<T> Load(std::string_view path);
    // The file's bytes and its JSON, whatever its extension (".json" and ".txt" first).
    std::shared_ptr<const std::vector<std::uint8_t>> LoadBytes(std::string_view path);
    std::shared_ptr<const nlohmann::ordered_json> LoadJson(std::string_view path);

    // The file a resource path names for an asset type: the path plus each extension in turn,
    // then (when anyExtension) any file in that folder with that name. Logs and yields nothing
    // when the path is refused or names no file.
    std::optional<std::filesystem::path> Locate(std::string_view path, const std::vector<std::string>& extensions,
                                                bool anyExtension, const char* assetType) const;

    // Drops cached assets that nothing outside the cache holds any more (a material's texture
    // goes once the material has gone). Returns how many were dropped.
    int UnloadUnusedAssets();
    void ClearCache();
    std::size_t CachedCount() const { return m_cache.size(); }

    // True for a relative path that stays inside the root; a refusal is logged with the path.
    static bool IsSafePath(std::string_view path);

private:
    using Key = std::pair<std::type_index, std::string>;

    std::shared_ptr<Asset> Cached(const Key& key) const;
    void Store(Key key, std::shared_ptr<Asset> asset);

    std::string m_root;
    ResourceSource* m_source = nullptr;
    std::map<Key, std::shared_ptr<Asset>> m_cache;
};

template <LoadableAsset T>
std::shared_ptr<T> Resources::Load(std::string_view path) {
    Key key{typeid(T), std::string(path)};
    if (std::shared_ptr<Asset> hit = Cached(key)) return std::static_pointer_cast<T>(hit);
    std::optional<std::filesystem::path> file = Locate(path, T::Extensions(), T::ANY_EXTENSION, T::ASSET_TYPE);
    if (!file) return nullptr;
    std::shared_ptr<T> asset = T::LoadFile(*this, key.second, *file);
    if (asset) Store(std::move(key), asset);
    return asset;
}

}  // namespace engine
