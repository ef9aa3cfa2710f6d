#pragma once

#include "framework/messaging/Singleton.h"
#include "framework/res/Pool.h"
#include "framework/res/PoolRegistry.h"

namespace Vudura {

// The process-wide registry of object pools; survives scene changes.
//   auto pool = PoolToolMgr::Ins().PoolCreatePool(ObjectPoolName::CARD3D_POOL, path, 120);
//   GameObject* block = PoolToolMgr::Ins().GetPool(ObjectPoolName::CARD3D_POOL)->Spawn();
class PoolToolMgr : public Singleton<PoolToolMgr>, public PoolRegistry<Pool> {};

}  // namespace Vudura
