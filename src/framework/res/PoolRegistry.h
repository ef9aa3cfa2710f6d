#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"

namespace Vudura {

// Pools by name, for the two pool registries (PoolToolMgr and KeepActive::PoolToolMgr), which
// differ only in the kind of pool they make. A registry shares each pool it holds; forgetting a
// name leaves the pool's objects and sweep alone.
template <class PoolT>
class PoolRegistry {
public:
    PoolRegistry() = default;
    PoolRegistry(const PoolRegistry&) = delete;
    PoolRegistry& operator=(const PoolRegistry&) = delete;

    // The new pool, initialised and registered. A name already taken keeps its first pool: the
    // new one is built and initialised all the same, then refused with an error line and null.
    std::shared_ptr<PoolT> PoolCreatePool(const std::string& sPoolName, const std::string& sPath, float fTimeOut) {
        auto pool = std::make_shared<PoolT>();
        // A pool may outlive its registry (tests reset singletons); its clearing then has no
        // name left to drop.
        std::weak_ptr<const bool> registry = m_alive;
        pool->Init(
            sPoolName, sPath,
            [this, registry](const std::string& name) {
                if (!registry.expired()) RemovePool(name);
            },
            fTimeOut);
        if (!_dicPools.emplace(sPoolName, pool).second) {
            engine::Log::Error("PoolToolMgr: a pool named \"" + sPoolName + "\" already exists");
            return nullptr;
        }
        return pool;
    }

    // Null when the name is not registered.
    std::shared_ptr<PoolT> GetPool(const std::string& sPoolName) const {
        auto it = _dicPools.find(sPoolName);
        return it == _dicPools.end() ? nullptr : it->second;
    }

    bool HasPool(const std::string& sPoolName) const { return _dicPools.count(sPoolName) != 0; }

    void RemovePool(const std::string& sPoolName) { _dicPools.erase(sPoolName); }

private:
    std::unordered_map<std::string, std::shared_ptr<PoolT>> _dicPools;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

}  // namespace Vudura
