#pragma once

namespace Vudura {

// Told once when its scene object first comes to life (see LifecycleBehaviour).
class ILifecycle {
public:
    virtual ~ILifecycle() = default;
    virtual void OnStart() = 0;
};

}  // namespace Vudura
