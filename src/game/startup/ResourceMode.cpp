/*
 * Sets up where resource reads go: the bundle folder is set for either mode, and "bundles" then
 * reroutes the store through the bundle loader.
 */
#include "game/startup/ResourceMode.h"

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/res/Resources.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/res/AssetBundleLoader.h"
#include "framework/res/PathTool.h"
#include "framework/res/SimpleResMgr.h"

namespace game {

std::string ResourceMode::ShippedBundleDir(bool installed) {
    return installed ? engine::Paths::ResourceRoot() + "/bundles" : std::string(CUBEPAIRS_BUNDLE_DIR);
}

void ResourceMode::Apply(const std::string& mode, engine::Resources& store, bool installed) {
    Vudura::PathTool::SetStreamingAssetsRoot(ShippedBundleDir(installed));
    if (!IsKnown(mode))
        engine::Log::Warning("resource mode \"" + mode + "\" is neither \"bundles\" nor \"resources\"; resources are used");
    // An empty or unknown mode also ends here, leaving the store and the load type untouched.
    if (mode != BUNDLES) return;
    Vudura::SimpleResMgr::SetResLoadType(Vudura::ResLoadType::AssetBundle);
    // The record is kept in step with SimpleResMgr, since both hold the load type.
    Vudura::AppBaseDataVO::Ins().ResLoadType = Vudura::ResLoadType::AssetBundle;
    Vudura::AssetBundleLoader::Ins().ServeResources(store);
    engine::Log::Info("resources from the bundles in " + Vudura::PathTool::GetStreamingAssetsPath());
}

}  // namespace game
