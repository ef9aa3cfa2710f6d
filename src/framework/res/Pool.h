#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/res/Template.h"
#include "engine/scene/GameObject.h"
#include "framework/res/PoolObj.h"

namespace Vudura {

// A named pool of copies of one template. Spawn hands out the oldest idle copy (shown again) or
// makes a new one; UnSpawn takes a copy back by hiding it. Every SWEEP_INTERVAL seconds of game
// time the pool destroys idle copies whose last hand-out lies FMaxTimeOut or more seconds of real
// time back. The pool has no upper bound.
//
// Pools are shared: the registry holds one while its name is registered, and a caller may keep
// one beyond that (a cleared pool is still usable). Destroying a Pool leaves its copies in the
// scene and silences its sweep.
//
// Copies destroyed by anyone but the pool (their scene unloaded, say) are forgotten as soon as
// the pool meets them (a hand-out that reaches one, a look-up of one, a give-back of all, the
// sweep), so it never hands out, finds or counts an object that is gone.
//
// A board draws a thousand copies at once, so hand-out and give-back must not walk the list:
// the pool keeps its idle entries ordered by list position and its entries indexed by object.
// For the same reason copies are not each built from the template: the pool builds one
// prototype from it, held inactive at the scene root and never woken, and clones the copies
// from that (a template whose components cannot all be cloned is built each time instead).
class Pool : public std::enable_shared_from_this<Pool> {
public:
    using SpawnEvent = std::function<void(engine::GameObject* obj)>;
    using UnSpawnEvent = std::function<void(engine::GameObject* obj)>;
    using Action = std::function<void(const std::string& sPoolName)>;

    static constexpr float SWEEP_INTERVAL = 5.0f;

    Pool();
    virtual ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    const std::string& sPoolName() const { return m_sPoolName; }
    void SetPoolName(std::string name) { m_sPoolName = std::move(name); }
    // Entries in use and idle together.
    int nPoolCount() const;

    // Loads the template now (it makes no copies yet) and starts the sweep. `action` is called
    // with the name when the pool is cleared.
    void Init(const std::string& sPoolName, const std::string& sPath, Action action, float fTimeOut);

    // Null only when the template did not load (logged).
    engine::GameObject* Spawn();
    // False, with a warning, for an object this pool did not make. Giving back an idle object
    // hides it and notifies again.
    bool UnSpawn(engine::GameObject* obj);
    void InitPoolObject(engine::GameObject* obj);
    // Every entry in use, in list order, through UnSpawn.
    void UnSpawnAll();
    // Unregisters the name, stops the sweep and destroys every copy. The template and listeners
    // stay; a later Spawn makes new copies, but no sweep runs until StartTimer.
    void ClearPool();

    // Null for an object this pool did not make, or one that is gone or on its way out.
    PoolObj* GetPoolObj(const engine::GameObject* t);
    // A copy at the scene root, placed and shown as the template is.
    engine::GameObject* CreatePoolInstance(bool isUse);
    bool DestroyPoolInstance(PoolObj* poolObj);
    // Schedules one sweep SWEEP_INTERVAL seconds from now, tagged with the pool's name.
    void StartTimer();

    // One listener each; a new one replaces the old.
    void AddListenerSpawnEvent(SpawnEvent spEvent) { spawnEvent = std::move(spEvent); }
    void AddListenerUnSpawnEvent(UnSpawnEvent unSpEvent) { unSpawnEvent = std::move(unSpEvent); }

    // The inactive tree the copies are cloned from; null before the first copy, or when the
    // template is built for every copy.
    engine::GameObject* Prototype() const { return m_prototype.Get(); }

    // Null when the path named no template.
    const std::shared_ptr<engine::Template>& LoadedTemplate() const { return _template; }

    float FMaxTimeOut = 0.0f;
    Action action;

protected:
    // A pool that leaves its objects shown or hidden as they are on hand-out and give-back.
    enum class Visibility { Toggle, Keep };
    explicit Pool(Visibility visibility);

private:
    friend class PoolObj;
    using Entries = std::vector<std::unique_ptr<PoolObj>>;

    void Sweep();
    // Drops entries whose objects something else destroyed.
    void ForgetLostObjects();
    // Drops the entries `doomed` picks, keeping the index and the idle set in step.
    template <class Pred>
    void RemoveEntries(Pred doomed);
    void Forget(PoolObj* entry);
    // Called by an entry whose flag changed.
    void NoteUse(PoolObj* entry);
    // A new copy at the scene root, cloned from the prototype when it can be.
    engine::GameObject* MakeCopy();
    void DestroyPrototype();

    std::string m_sPoolName;
    // In creation order, which is also ascending PoolObj::m_order.
    Entries _list;
    std::uint64_t m_nextOrder = 0;
    // Idle entries by list position: the first is the one to hand out.
    std::map<std::uint64_t, PoolObj*> m_idle;
    // Entries by the address their object had when made. An object deleted behind the pool's
    // back may leave its address to a newcomer, so a hit is trusted only while the entry's
    // object is alive.
    std::unordered_map<const engine::GameObject*, PoolObj*> m_index;
    std::shared_ptr<engine::Template> _template;
    engine::Ref<engine::GameObject> m_prototype;
    bool m_prototypeActive = true;
    // Set once the template turned out to hold a component that has no copier.
    bool m_buildEachCopy = false;
    SpawnEvent spawnEvent;
    UnSpawnEvent unSpawnEvent;
    Visibility m_visibility = Visibility::Toggle;
    // Read by the scheduled sweep, which may outlive the pool.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Vudura
