#pragma once

#include "framework/res/Pool.h"

namespace Vudura::KeepActive {

using PoolObj = Vudura::PoolObj;

// The pool for objects whose showing is their owner's business: hand-out and give-back leave
// an object shown or hidden as it is (so there is no InitPoolObject); all else is Vudura::Pool.
class Pool : public Vudura::Pool {
public:
    Pool() : Vudura::Pool(Visibility::Keep) {}

private:
    using Vudura::Pool::InitPoolObject;
};

}  // namespace Vudura::KeepActive
