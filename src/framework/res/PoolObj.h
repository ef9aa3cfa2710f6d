#pragma once

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace Vudura {

// A pool's record of one object it made. The pool alone destroys the object; the record only
// watches it, so an object that something else destroyed reads as gone instead of dangling.
class PoolObj {
public:
    // In use from the start stamps the hand-out time now; idle leaves it at 0.
    PoolObj(engine::GameObject* obj, bool isUse);

    bool BIsUse() const { return _isUse; }
    // Handing out stamps FLastUseTimer; giving back leaves it, so idle time counts from the
    // last hand-out.
    void SetBIsUse(bool isUse);

    // Null once the object has been deleted.
    engine::GameObject* Obj() const { return m_obj.Get(); }
    // Deleted, or on its way out at the end of this frame.
    bool IsLost() const;

    // Real time since start-up, in seconds, of the last hand-out.
    float FLastUseTimer = 0.0f;

private:
    bool _isUse = false;
    engine::Ref<engine::GameObject> m_obj;
};

}  // namespace Vudura
