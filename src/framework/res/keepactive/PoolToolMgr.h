#pragma once

#include "framework/messaging/Singleton.h"
#include "framework/res/PoolRegistry.h"
#include "framework/res/keepactive/Pool.h"

namespace Vudura::KeepActive {

// The registry of the pools that leave their objects' showing alone; separate from
// Vudura::PoolToolMgr, so the same name may exist in both.
class PoolToolMgr : public Singleton<PoolToolMgr>, public PoolRegistry<Pool> {};

}  // namespace Vudura::KeepActive
