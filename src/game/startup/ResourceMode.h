#pragma once

#include <string>

namespace engine {
class Resources;
}  // namespace engine

namespace game {

// Where this run's resources come from: "resources", the loose files under the resource root
// (the default), or "bundles", the shipped asset bundles (a downloaded copy winning), read
// through the bundle loader and nothing else.
class ResourceMode {
public:
    static constexpr const char* BUNDLES = "bundles";
    static constexpr const char* RESOURCES = "resources";

    static bool IsKnown(const std::string& mode) { return mode.empty() || mode == BUNDLES || mode == RESOURCES; }

    // The folder of the shipped bundles (its "Android" folder holds them): <resource root>/bundles
    // in an install, the build's own bundles in the build tree.
    static std::string ShippedBundleDir(bool installed);

    // Points the bundle loader at the shipped bundles and, for "bundles", makes `store` read
    // every file from them. An unknown mode is logged and the loose files are used.
    static void Apply(const std::string& mode, engine::Resources& store, bool installed);
};

}  // namespace game
