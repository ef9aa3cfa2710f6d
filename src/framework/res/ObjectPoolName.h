#pragma once

namespace Vudura {

// Names of the object pools the game registers with PoolToolMgr.
struct ObjectPoolName {
    static constexpr const char* CARD3D_POOL = "Card3DPool";
};

}  // namespace Vudura
