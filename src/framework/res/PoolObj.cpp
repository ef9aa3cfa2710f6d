/*
 * Tracks one copy's in-use flag and hand-out time, and passes flag changes to the owning pool.
 */
#include "framework/res/PoolObj.h"

#include "engine/core/Time.h"
#include "framework/res/Pool.h"

namespace Vudura {

PoolObj::PoolObj(engine::GameObject* obj, bool isUse) : _isUse(isUse), m_obj(obj), m_madeAt(obj) {
    if (isUse) FLastUseTimer = engine::Time::realtimeSinceStartup();
}

void PoolObj::SetBIsUse(bool isUse) {
    _isUse = isUse;
    if (isUse) FLastUseTimer = engine::Time::realtimeSinceStartup();
    // Runs after the flag is set, because NoteUse reads it to choose between adding and erasing.
    if (m_owner) m_owner->NoteUse(this);
}

bool PoolObj::IsLost() const {
    const engine::GameObject* obj = m_obj.Get();
    return !obj || obj->IsDestroying();
}

}  // namespace Vudura
