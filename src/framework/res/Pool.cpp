/*
 * Keeps the copies of one template in three containers that must agree: _list owns the entries in
 * creation order, m_idle holds those free to hand out, and m_index finds an entry from its object.
 * Spawn takes the first idle entry or falls back to CreatePoolInstance; UnSpawn looks the entry up
 * and flips its flag, which comes back through NoteUse to update m_idle. A timer runs Sweep, which
 * drops expired idle entries and books the next run. Init must come before the first Spawn, since
 * it loads the template.
 */
#include "framework/res/Pool.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ObjectCloner.h"
#include "framework/res/SimpleResMgr.h"
#include "framework/timing/TimerCountHelper.h"

namespace Vudura {

Pool::Pool() : Pool(Visibility::Toggle) {}

Pool::Pool(Visibility visibility) : m_visibility(visibility) {}

Pool::~Pool() {
    *m_alive = false;
    DestroyPrototype();
}

void Pool::DestroyPrototype() {
    // Without a running engine the object is not destroyed here; only the reference is dropped.
    if (engine::GameObject* prototype = m_prototype.Get(); prototype && engine::Engine::Current())
        engine::Destroy(prototype);
    m_prototype = nullptr;
}

engine::GameObject* Pool::MakeCopy() {
    engine::GameObject* prototype = m_prototype.Get();
    // Gone with its scene, or going: the next scene gets a prototype of its own.
    if (prototype && prototype->IsDestroying()) prototype = nullptr;
    if (!prototype && !m_buildEachCopy) {
        bool active = true;
        // The held tree stays inactive, so the state the template asks for comes back in `active`
        // and is kept for the clones.
        prototype = _template->InstantiateHeld(nullptr, active);
        if (prototype && !engine::ObjectCloner::CanClone(*prototype)) {
            engine::Destroy(prototype);
            prototype = nullptr;
            m_buildEachCopy = true;
        }
        m_prototype = prototype;
        m_prototypeActive = active;
    }
    // Checked whole when built, and a prototype never wakes or changes: no need to check again.
    if (prototype)
        return engine::ObjectCloner::Clone(*prototype, nullptr, m_prototypeActive, engine::ObjectCloner::Missing::Skip);
    // Reached when the template cannot be cloned, or when no prototype came back; in the second
    // case the next copy tries for a prototype again.
    return _template->Instantiate(nullptr);
}

template <class Pred>
void Pool::RemoveEntries(Pred doomed) {
    // Erasing keeps the remaining entries in ascending m_order, which the binary search in Forget
    // depends on.
    std::erase_if(_list, [&](const std::unique_ptr<PoolObj>& entry) {
        if (!doomed(*entry)) return false;
        m_idle.erase(entry->m_order);
        // A newer entry may hold the same address by now, so the index slot goes only if it still
        // points to this entry.
        if (auto it = m_index.find(entry->m_madeAt); it != m_index.end() && it->second == entry.get())
            m_index.erase(it);
        return true;
    });
}

// Lost entries can sit in _list until the pool meets them, so they are left out of the count.
int Pool::nPoolCount() const {
    return static_cast<int>(std::count_if(_list.begin(), _list.end(), [](const auto& e) { return !e->IsLost(); }));
}

void Pool::Init(const std::string& sPoolName, const std::string& sPath, Action callback, float fTimeOut) {
    m_sPoolName = sPoolName;
    // A failed load leaves this null and Init carries on; CreatePoolInstance reports it at the
    // first hand-out.
    _template = SimpleResMgr::Ins().Load<engine::Template>(sPath);
    action = std::move(callback);
    FMaxTimeOut = fTimeOut;
    StartTimer();
}

engine::GameObject* Pool::Spawn() {
    engine::GameObject* obj = nullptr;
    while (!m_idle.empty()) {
        PoolObj* entry = m_idle.begin()->second;
        // One object gone usually means many (a scene unloaded): drop them all in one walk.
        if (entry->IsLost()) {
            // Removes at least the entry just met, so the loop ends with a live entry or an empty
            // idle set.
            ForgetLostObjects();
            continue;
        }
        // Leaves m_idle before the listener runs, so a listener that calls Spawn cannot receive
        // this same copy.
        entry->SetBIsUse(true);
        obj = entry->Obj();
        if (m_visibility == Visibility::Toggle) obj->SetActive(true);
        break;
    }
    if (!obj) {
        // A new copy skips the SetActive above and keeps the shown state it was made with.
        obj = CreatePoolInstance(true);
        if (!obj) return nullptr;
    }
    if (spawnEvent) spawnEvent(obj);
    return obj;
}

bool Pool::UnSpawn(engine::GameObject* obj) {
    PoolObj* entry = GetPoolObj(obj);
    if (!entry) {
        engine::Log::Warning((obj ? obj->GetName() + " (GameObject)" : std::string("null")) + "Not Have !!!!!!!!");
        return false;
    }
    // The entry is idle again before the listener runs, so a Spawn made inside the listener may
    // hand out this very object.
    entry->SetBIsUse(false);
    if (m_visibility == Visibility::Toggle) InitPoolObject(obj);
    if (unSpawnEvent) unSpawnEvent(obj);
    return true;
}

void Pool::InitPoolObject(engine::GameObject* obj) {
    if (obj) obj->SetActive(false);
}

void Pool::UnSpawnAll() {
    ForgetLostObjects();
    // Listeners may hand objects out again; give back exactly those in use now.
    std::vector<engine::Ref<engine::GameObject>> inUse;
    for (const auto& entry : _list)
        if (entry->BIsUse()) inUse.emplace_back(entry->Obj());
    // Each reference is read again here, because a listener may have deleted an object later in
    // the list.
    for (const auto& obj : inUse)
        if (engine::GameObject* live = obj.Get()) UnSpawn(live);
}

void Pool::ClearPool() {
    // Unregistering may drop the registry's share of this pool; stay alive until done.
    const std::shared_ptr<Pool> self = weak_from_this().lock();
    if (action) {
        // Called through a copy, so the function stays alive even if it replaces `action` while
        // running.
        const Action callback = action;
        callback(m_sPoolName);
    }
    TimerCountHelper::Cancel(m_sPoolName);
    // The entries move out and the containers empty before anything is destroyed, so code that
    // calls into the pool meanwhile finds no half-removed entries.
    Entries entries = std::move(_list);
    _list.clear();
    m_idle.clear();
    m_index.clear();
    // With no owner, a late SetBIsUse on one of these records cannot put it back into m_idle.
    for (const auto& entry : entries) entry->m_owner = nullptr;
    for (const auto& entry : entries)
        if (engine::GameObject* obj = entry->Obj()) engine::Destroy(obj);
    DestroyPrototype();
}

PoolObj* Pool::GetPoolObj(const engine::GameObject* t) {
    if (!t) return nullptr;
    auto it = m_index.find(t);
    if (it == m_index.end()) return nullptr;
    PoolObj* entry = it->second;
    if (entry->IsLost()) {
        Forget(entry);
        return nullptr;
    }
    return entry;
}

engine::GameObject* Pool::CreatePoolInstance(bool isUse) {
    if (!_template) {
        engine::Log::Error("Pool " + m_sPoolName + ": its template did not load, there is nothing to copy");
        return nullptr;
    }
    engine::GameObject* copy = MakeCopy();
    if (!copy) return nullptr;
    // The address of an object deleted behind the pool's back, now reused.
    if (auto stale = m_index.find(copy); stale != m_index.end()) Forget(stale->second);
    auto entry = std::make_unique<PoolObj>(copy, isUse);
    entry->m_owner = this;
    // Ranks only grow and entries are appended, which keeps _list sorted by m_order.
    entry->m_order = m_nextOrder++;
    m_index.emplace(copy, entry.get());
    if (!isUse) m_idle.emplace(entry->m_order, entry.get());
    _list.push_back(std::move(entry));
    return copy;
}

bool Pool::DestroyPoolInstance(PoolObj* poolObj) {
    // By address alone: the caller's record may be one this pool never held.
    auto it = std::find_if(_list.begin(), _list.end(), [&](const auto& e) { return e.get() == poolObj; });
    if (it == _list.end()) return false;
    if (engine::GameObject* obj = (*it)->Obj()) engine::Destroy(obj);
    // Deletes the record, so the caller's poolObj pointer must not be used after this returns
    // true.
    Forget(it->get());
    return true;
}

void Pool::StartTimer() {
    // The callback holds only a weak token and touches `this` after checking it, so a timer that
    // fires after the pool's end does nothing.
    std::weak_ptr<bool> alive = m_alive;
    TimerCountHelper::In(m_sPoolName, SWEEP_INTERVAL, [this, alive] {
        if (auto token = alive.lock(); token && *token) Sweep();
    });
}

void Pool::Sweep() {
    ForgetLostObjects();
    const float now = engine::Time::realtimeSinceStartup();
    RemoveEntries([&](const PoolObj& entry) {
        // Age counts from hand-out, not return. With a timeout of 120, a copy handed out at 100
        // and given back at 215 is destroyed by a sweep at 220.
        if (entry.BIsUse() || now - entry.FLastUseTimer < FMaxTimeOut) return false;
        if (engine::GameObject* obj = entry.Obj()) engine::Destroy(obj);
        return true;
    });
    // Each timer fires one sweep, so the next one has to be booked here.
    StartTimer();
}

void Pool::ForgetLostObjects() {
    RemoveEntries([](const PoolObj& entry) { return entry.IsLost(); });
}

void Pool::Forget(PoolObj* entry) {
    const std::uint64_t order = entry->m_order;
    // Binary search by rank avoids walking a long list. The entry must still be alive when passed
    // in, since its rank is read first.
    auto it = std::lower_bound(_list.begin(), _list.end(), order,
                               [](const std::unique_ptr<PoolObj>& e, std::uint64_t o) { return e->m_order < o; });
    if (it == _list.end() || it->get() != entry) return;
    m_idle.erase(order);
    if (auto at = m_index.find(entry->m_madeAt); at != m_index.end() && at->second == entry) m_index.erase(at);
    _list.erase(it);
}

// Repeating a state is harmless: erasing an absent rank or adding a present one changes nothing.
void Pool::NoteUse(PoolObj* entry) {
    if (entry->BIsUse())
        m_idle.erase(entry->m_order);
    else
        m_idle.emplace(entry->m_order, entry);
}

}  // namespace Vudura
