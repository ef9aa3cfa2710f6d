#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/res/TextAsset.h"

namespace Vudura {

// Path-keyed caching of built-in resources and the directory keys that tell bundle paths from
// resource paths. Static, main thread only.
class AssetUtilU5 {
public:
    // The cached text for the path, else a load from the built-in store. A missing resource is
    // logged as "LoadAsset error:" + path and not cached; with bCache a loaded one is kept.
    static std::shared_ptr<engine::TextAsset> LoadText(const std::string& strPath, bool bCache);
    static std::shared_ptr<engine::TextAsset> LoadTextByte(const std::string& strPath, bool bCache) {
        return LoadText(strPath, bCache);
    }
    static void CleanCache();
    static void CleanAssert(const std::string& strRes);

    // Bundle directory keys always end in "/" ("ui" is kept as "ui/"); no duplicates.
    static void AddBundleDirKey(std::string strKey);
    static bool CheckBundleDir(const std::string& strResPath);
    static void AddResourceDirKey(const std::string& strKey);
    static bool CheckResourceDir(const std::string& strResPath);
    static void CleanBundleDirKey();
    static void CleanResourceDirKey();

private:
    static std::map<std::string, std::shared_ptr<engine::TextAsset>>& Cache();
    static std::vector<std::string>& BundleDirKeys();
    static std::vector<std::string>& ResourceDirKeys();
};

}  // namespace Vudura
