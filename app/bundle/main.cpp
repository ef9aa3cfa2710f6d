// cubepairs-bundle OUT_DIR [ASSETS_DIR]: the downloadable content made from the loose assets.
#include <iostream>
#include <string>

#include "engine/core/Log.h"
#include "framework/res/BundleBuilder.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help") {
        std::cerr << "usage: cubepairs-bundle OUT_DIR [ASSETS_DIR]\n"
                     "Makes the asset bundles, their manifest and Config.txt under OUT_DIR/Android,\n"
                     "OUT_DIR/IPhone and OUT_DIR/Windows, ready for a static web server.\n";
        return 2;
    }
    std::string assets = argc == 3 ? argv[2] : CUBEPAIRS_ASSET_DIR;
    return Vudura::BundleBuilder::Build(assets, argv[1], CUBEPAIRS_VERSION) ? 0 : 1;
}
