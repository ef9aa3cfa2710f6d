#include "framework/res/PoolObj.h"

#include "engine/core/Time.h"

namespace Vudura {

PoolObj::PoolObj(engine::GameObject* obj, bool isUse) : _isUse(isUse), m_obj(obj) {
    if (isUse) FLastUseTimer = engine::Time::realtimeSinceStartup();
}

void PoolObj::SetBIsUse(bool isUse) {
    _isUse = isUse;
    if (isUse) FLastUseTimer = engine::Time::realtimeSinceStartup();
}

bool PoolObj::IsLost() const {
    const engine::GameObject* obj = m_obj.Get();
    return !obj || obj->IsDestroying();
}

}  // namespace Vudura
