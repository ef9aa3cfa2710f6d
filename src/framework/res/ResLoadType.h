#pragma once

namespace Vudura {

// Where asynchronous loads come from. The start-up scene chooses; the game runs on Resource.
enum class ResLoadType {
    AssetBundle = 0,  // downloaded or shipped asset bundles
    Resource = 1,     // the development-time loader (AssetDatabaseLoader)
};

}  // namespace Vudura
