/*
 * Works out where bundles and scenes lie on disk, preferring the persistent data folder over the
 * streaming assets. Both roots end in the platform folder from GetAppPath. The streaming root can
 * be overridden through a static string, which a singleton reset clears again.
 */
#include "framework/res/PathTool.h"

#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "framework/messaging/Singleton.h"

namespace Vudura {

namespace {

std::string& StreamingRoot() {
    static std::string root;
    return root;
}

const bool kReset = [] {
    SingletonRegistry::RegisterReset([] { StreamingRoot().clear(); });
    return true;
}();

}  // namespace

std::string PathTool::GetPersistentDataPath() { return engine::Paths::DataDir() + "/" + GetAppPath(); }

std::string PathTool::GetStreamingAssetsPath() {
    // An empty override means none is set, so passing "" to SetStreamingAssetsRoot brings the
    // default back.
    std::string root = StreamingRoot().empty() ? engine::Paths::ResourceRoot() + "/StreamingAssets" : StreamingRoot();
    return root + "/" + GetAppPath();
}

void PathTool::SetStreamingAssetsRoot(const std::string& dir) { StreamingRoot() = dir; }

std::string PathTool::GetABPath(const std::string& sFileName) {
    std::string persistent = GetPersistentDataPath() + "/" + sFileName;
    if (engine::FileSystem::Exists(persistent)) return persistent;
    // This fallback is returned without a check, so the caller must be ready for a file that does
    // not exist.
    return GetStreamingAssetsPath() + "/" + sFileName;
}

std::string PathTool::GetScenesPath() {
    // No separator is added, since SScenesPath brings its own leading slash.
    std::string persistent = GetPersistentDataPath() + SScenesPath;
    if (engine::FileSystem::Exists(persistent)) return persistent;
    return GetStreamingAssetsPath() + SScenesPath;
}

std::string PathTool::GetAppPlatformPath(RuntimePlatform type) {
    switch (type) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhone: return "IPhone";
        default: return "Windows";
    }
}

std::string PathTool::GetDirectoryPath(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    std::string last = path.substr(slash);  // "/" + the last component
    std::string out = path;
    for (std::size_t at = out.find(last); at != std::string::npos; at = out.find(last, at)) out.erase(at, last.size());
    return out;
}

}  // namespace Vudura
