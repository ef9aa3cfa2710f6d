#pragma once

#include <string>

namespace Vudura {

// Where content files are looked for: a downloaded copy in the persistent folder wins over the
// shipped one. Every path is built with "/".
class PathTool {
public:
    static constexpr const char* SScenesPath = "/common/scenes.u3d";
    enum class RuntimePlatform { Android, IPhone, Desktop };

    // The folder name of the content on every device.
    static std::string GetAppPath() { return "Android"; }
    static std::string GetPersistentDataPath();
    static std::string GetStreamingAssetsPath();
    // The shipped content's parent folder; "" puts back the default, <resource root>/StreamingAssets.
    static void SetStreamingAssetsRoot(const std::string& dir);
    static std::string GetABPath(const std::string& sFileName);
    static std::string GetFilePath(const std::string& sFileName) { return GetABPath(sFileName); }
    static std::string GetScenesPath();
    // The server's folder for a platform: "Android", "IPhone", else "Windows" (the desktop).
    static std::string GetAppPlatformPath(RuntimePlatform type);
    static std::string GetDirectoryPath(const std::string& path);
};

}  // namespace Vudura
