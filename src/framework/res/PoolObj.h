#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace Vudura {

class Pool;

// A pool's record of one object it made. The pool alone destroys the object; the record only
// watches it, so an object that something else destroyed reads as gone instead of dangling.
class PoolObj {
public:
    // In use from the start stamps the hand-out time now; idle leaves it at 0.
    PoolObj(engine::GameObject* obj, bool isUse);
    PoolObj(const PoolObj&) = delete;
    PoolObj& operator=(const PoolObj&) = delete;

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
    friend class Pool;

    bool _isUse = false;
    engine::Ref<engine::GameObject> m_obj;
    // Set while the record is in a pool's list, so that whoever flips the flag keeps the
    // pool's set of idle entries right.
    Pool* m_owner = nullptr;
    // Creation rank within the owning pool: list order, kept when other entries go.
    std::uint64_t m_order = 0;
    // The object's address when made: the pool's key for it, valid only while it lives.
    const engine::GameObject* m_madeAt = nullptr;
};

}  // namespace Vudura
