#pragma once

#include <string>

namespace Vudura {

// Makes the downloadable content from a folder of loose assets: one zip bundle per folder
// ("Prefabs/View/x.json" goes into "prefabs/view.ab" as "x.json"), the platform bundle
// "Android" with the dependency manifest, the scene archive "common/scenes.u3d" and the content
// list "Config.txt", under outDir/Android, outDir/IPhone and outDir/Windows, so a static web
// server serves outDir as it is. The same assets always give the same bytes. The deployment
// settings (Config/settings.json, keys and passwords) are never put into a bundle.
class BundleBuilder {
public:
    static bool Build(const std::string& assetsDir, const std::string& outDir, const std::string& version);
};

}  // namespace Vudura
