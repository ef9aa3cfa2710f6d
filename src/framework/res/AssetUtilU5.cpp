/*
 * Serves text assets by path from a local cache or the engine's current store, and tests paths
 * against two lists of directory keys. The cache and both lists are function-local statics that
 * every method reaches through its accessor. A reset callback, registered before main runs,
 * empties all three.
 */
#include "framework/res/AssetUtilU5.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "framework/messaging/Singleton.h"

namespace Vudura {

namespace {

// The bool exists only so that its initializer runs the registration at static-initialization
// time.
const bool kReset = [] {
    SingletonRegistry::RegisterReset([] {
        AssetUtilU5::CleanCache();
        AssetUtilU5::CleanBundleDirKey();
        AssetUtilU5::CleanResourceDirKey();
    });
    return true;
}();

// A key counts wherever it occurs in the path, not just at the start: "ui/" matches "art/ui/hall".
bool ContainsAny(const std::vector<std::string>& keys, const std::string& path) {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return path.find(k) != std::string::npos; });
}

void AddUnique(std::vector<std::string>& keys, std::string key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
}

}  // namespace

std::map<std::string, std::shared_ptr<engine::TextAsset>>& AssetUtilU5::Cache() {
    static std::map<std::string, std::shared_ptr<engine::TextAsset>> cache;
    return cache;
}
std::vector<std::string>& AssetUtilU5::BundleDirKeys() {
    static std::vector<std::string> keys;
    return keys;
}
std::vector<std::string>& AssetUtilU5::ResourceDirKeys() {
    static std::vector<std::string> keys;
    return keys;
}

std::shared_ptr<engine::TextAsset> AssetUtilU5::LoadText(const std::string& strPath, bool bCache) {
    // A cached text is returned whatever bCache says; it can't be null, since failed loads are not
    // stored.
    auto hit = Cache().find(strPath);
    if (hit != Cache().end()) return hit->second;
    engine::Resources* store = engine::Resources::Current();
    std::shared_ptr<engine::TextAsset> asset = store ? store->Load<engine::TextAsset>(strPath) : nullptr;
    if (!asset) {
        engine::Log::Error("LoadAsset error:" + strPath);
        return nullptr;
    }
    if (bCache) Cache()[strPath] = asset;
    return asset;
}

void AssetUtilU5::CleanCache() {
    Cache().clear();
    // The cache must be emptied first, or its own references would still keep these texts in use.
    if (engine::Resources* store = engine::Resources::Current()) store->UnloadUnusedAssets();
}

void AssetUtilU5::CleanAssert(const std::string& strRes) { Cache().erase(strRes); }

void AssetUtilU5::AddBundleDirKey(std::string strKey) {
    // The slash stops "ui" from matching "uimain/x". An empty key becomes "/" and so matches any
    // path that contains a slash.
    if (strKey.empty() || strKey.back() != '/') strKey += "/";
    AddUnique(BundleDirKeys(), std::move(strKey));
}
bool AssetUtilU5::CheckBundleDir(const std::string& strResPath) { return ContainsAny(BundleDirKeys(), strResPath); }
void AssetUtilU5::AddResourceDirKey(const std::string& strKey) { AddUnique(ResourceDirKeys(), strKey); }
bool AssetUtilU5::CheckResourceDir(const std::string& strResPath) { return ContainsAny(ResourceDirKeys(), strResPath); }
void AssetUtilU5::CleanBundleDirKey() { BundleDirKeys().clear(); }
void AssetUtilU5::CleanResourceDirKey() { ResourceDirKeys().clear(); }

}  // namespace Vudura
