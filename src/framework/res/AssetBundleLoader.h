#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/res/ResourceSource.h"
#include "engine/res/TextAsset.h"
#include "framework/messaging/Singleton.h"
#include "framework/res/AssetBundle.h"

namespace Vudura {

// Loads bundles with their dependencies, keeps them for the life of the process, and loads
// assets out of them. A requested path "a/b/c" is asset "c" of bundle "a/b.ab" (lower-cased);
// a path without "/" names both. The dependency manifest is the entry "AssetBundleManifest"
// of the platform bundle "Android": JSON {"bundles": {"ui/hall.ab": ["common.ab"], ...}}.
//
// It is also a source of files for the engine's resource store: in the resource mode
// AssetBundle every resource path resolves inside the bundles ("Material/imageMat 1" is
// "imagemat 1.mat" of "material.ab", a scene "Scenes/Loading" comes from the scene archive).
class AssetBundleLoader : public Singleton<AssetBundleLoader>, public engine::ResourceSource {
public:
    using BundlePtr = std::shared_ptr<AssetBundle>;

    ~AssetBundleLoader() override;

    // Makes `store` read every file from the bundles, from now on.
    void ServeResources(engine::Resources& store);
    // After an update has replaced bundles: drops the bundles opened so far (objects already
    // made keep what they hold) and the store's cache, so later loads read the new files.
    void ReopenBundles();

    std::optional<std::string> Find(std::string_view path, const std::vector<std::string>& extensions,
                                    bool anyExtension) override;
    std::optional<std::vector<std::uint8_t>> Read(const std::string& file) override;

    void LoadManifest();
    static void GetFileNameOrAbName(const std::string& sFilePath, std::string& sFileName, std::string& sAbName);
    // Cached, else opened from PathTool::GetABPath (logged and null when missing).
    BundlePtr LoadAssetBundle(const std::string& sPath);
    // Every dependency, depth first in list order; a bundle already on the way is not
    // loaded again, so a cycle in the manifest ends.
    void LoadDependenciesAb(const std::string& sAbName);
    std::vector<std::string> GetAllDependencies(const std::string& sAbName) const;
    // Synchronous text asset by path; null when the bundle or the asset is missing.
    std::shared_ptr<engine::TextAsset> ABLoader(const std::string& sPath);
    // The bundle, on a later frame (or at once when cached). Loads of one bundle started before
    // it arrives share one opening of its file.
    void LoadAsynAssetBundle(const std::string& sPath, std::function<void(BundlePtr)> callback);
    // The asset, after its dependencies and bundle. Each request gets its own asset.
    void ABAysnLoader(const std::string& sPath, std::function<void(std::shared_ptr<engine::TextAsset>)> callback);
    // The scene archive common/scenes.u3d, cached under sScenesName.
    BundlePtr LoadScenesAsset(const std::string& sScenesName);

    // How many bundle files have been opened (tests and benchmarks).
    int FilesOpened() const { return m_filesOpened; }

private:
    BundlePtr Open(const std::string& file);
    // The bundle a resource file lies in (with its dependencies loaded) and its entry name;
    // `file` is a resource path, with its extension or without.
    BundlePtr BundleOfFile(std::string_view file, bool withExtension, std::string& entry);
    void LoadDependencies(const std::string& sAbName, std::set<std::string>& seen);

    std::map<std::string, BundlePtr> _dicAssetBundle;
    std::map<std::string, std::vector<std::function<void(BundlePtr)>>> _dicAssetLoadingBundle;
    std::map<std::string, std::vector<std::string>> _assetBundleManifest;
    // Bundles the store asked for that are not there, so a missing folder is looked for once.
    std::set<std::string> m_missing;
    bool m_manifestLoaded = false;
    int m_filesOpened = 0;
};

}  // namespace Vudura
