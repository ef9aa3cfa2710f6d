#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Vudura {

// The loader behind the Resource mode of SimpleResMgr::LoadAsyn. It stands for the project
// folder's asset database, which only development tools have; a shipped game has none, so every
// load answers null, after working out (and checking) where the file would be.
class AssetDatabaseLoader {
public:
    // File suffixes tried, in this order.
    static const std::vector<std::string> sArrSuffix;

    // The first suffix for which <data folder>/Art/<sPath><suffix> exists; otherwise an error is
    // logged and the result is empty. The data folder is the running engine's resource root.
    static std::string GetsSuffixName(const std::string& sPath);
    // "Assets/Art/" + sPath + its suffix.
    static std::string GetAssetPath(const std::string& sPath);

    template <class T>
    static std::shared_ptr<T> AssetLoader(const std::string& sPath) {
        GetAssetPath(sPath);
        return nullptr;
    }

    static std::string DataPath();
};

}  // namespace Vudura
