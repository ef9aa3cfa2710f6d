#include "framework/res/Pool.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/res/SimpleResMgr.h"
#include "framework/timing/TimerCountHelper.h"

namespace Vudura {

Pool::Pool() : Pool(Visibility::Toggle) {}

Pool::Pool(Visibility visibility) : m_visibility(visibility) {}

Pool::~Pool() { *m_alive = false; }

int Pool::nPoolCount() const {
    return static_cast<int>(std::count_if(_list.begin(), _list.end(), [](const auto& e) { return !e->IsLost(); }));
}

void Pool::Init(const std::string& sPoolName, const std::string& sPath, Action callback, float fTimeOut) {
    m_sPoolName = sPoolName;
    _template = SimpleResMgr::Ins().Load<engine::Template>(sPath);
    action = std::move(callback);
    FMaxTimeOut = fTimeOut;
    StartTimer();
}

engine::GameObject* Pool::Spawn() {
    ForgetLostObjects();
    engine::GameObject* obj = nullptr;
    for (const auto& entry : _list) {
        if (entry->BIsUse()) continue;
        entry->SetBIsUse(true);
        obj = entry->Obj();
        if (m_visibility == Visibility::Toggle) obj->SetActive(true);
        break;
    }
    if (!obj) {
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
    for (const auto& obj : inUse)
        if (engine::GameObject* live = obj.Get()) UnSpawn(live);
}

void Pool::ClearPool() {
    // Unregistering may drop the registry's share of this pool; stay alive until done.
    const std::shared_ptr<Pool> self = weak_from_this().lock();
    if (action) {
        const Action callback = action;
        callback(m_sPoolName);
    }
    TimerCountHelper::Cancel(m_sPoolName);
    std::vector<std::unique_ptr<PoolObj>> entries = std::move(_list);
    _list.clear();
    for (const auto& entry : entries)
        if (engine::GameObject* obj = entry->Obj()) engine::Destroy(obj);
}

PoolObj* Pool::GetPoolObj(const engine::GameObject* t) {
    if (!t) return nullptr;
    for (const auto& entry : _list)
        if (entry->Obj() == t) return entry.get();
    return nullptr;
}

engine::GameObject* Pool::CreatePoolInstance(bool isUse) {
    if (!_template) {
        engine::Log::Error("Pool " + m_sPoolName + ": its template did not load, there is nothing to copy");
        return nullptr;
    }
    engine::GameObject* copy = _template->Instantiate(nullptr);
    if (!copy) return nullptr;
    _list.push_back(std::make_unique<PoolObj>(copy, isUse));
    return copy;
}

bool Pool::DestroyPoolInstance(PoolObj* poolObj) {
    auto it = std::find_if(_list.begin(), _list.end(), [&](const auto& e) { return e.get() == poolObj; });
    if (it == _list.end()) return false;
    if (engine::GameObject* obj = (*it)->Obj()) engine::Destroy(obj);
    _list.erase(it);
    return true;
}

void Pool::StartTimer() {
    std::weak_ptr<bool> alive = m_alive;
    TimerCountHelper::In(m_sPoolName, SWEEP_INTERVAL, [this, alive] {
        if (auto token = alive.lock(); token && *token) Sweep();
    });
}

void Pool::Sweep() {
    ForgetLostObjects();
    const float now = engine::Time::realtimeSinceStartup();
    std::vector<PoolObj*> expired;
    for (const auto& entry : _list)
        if (!entry->BIsUse() && now - entry->FLastUseTimer >= FMaxTimeOut) expired.push_back(entry.get());
    for (PoolObj* entry : expired) DestroyPoolInstance(entry);
    StartTimer();
}

void Pool::ForgetLostObjects() {
    std::erase_if(_list, [](const auto& entry) { return entry->IsLost(); });
}

}  // namespace Vudura
