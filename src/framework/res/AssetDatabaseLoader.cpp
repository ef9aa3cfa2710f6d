/*
 * Probes the disk for the first known suffix that turns a suffixless art path into a file, and
 * builds the project-style path from the result.
 */
#include "framework/res/AssetDatabaseLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"
#include "engine/res/Resources.h"

namespace Vudura {

// The order decides between files of one name: with both "x.png" and "x.mat" present, ".png" is
// found first.
const std::vector<std::string> AssetDatabaseLoader::sArrSuffix{".prefab", ".png", ".jpg",   ".fontsettings", ".mp3",
                                                               ".wav",    ".mat", ".unity", ".ogg",          ".asset"};

std::string AssetDatabaseLoader::DataPath() {
    engine::Engine* engine = engine::Engine::Current();
    return engine ? engine->GetService<engine::Resources>().Root() : engine::Paths::ResourceRoot();
}

std::string AssetDatabaseLoader::GetsSuffixName(const std::string& sPath) {
    const std::string base = DataPath() + "/Art/" + sPath;
    for (const std::string& suffix : sArrSuffix)
        if (engine::FileSystem::Exists(base + suffix)) return suffix;
    engine::Log::Error("找不到该文件的后缀名!!!!!!!  ++" + base);
    return {};
}

std::string AssetDatabaseLoader::GetAssetPath(const std::string& sPath) {
    // When no suffix fits, the path simply ends without one, the error being already logged.
    return "Assets/Art/" + sPath + GetsSuffixName(sPath);
}

}  // namespace Vudura
