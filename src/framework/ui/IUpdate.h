#pragma once

namespace Vudura {

// A view that may take a per-frame update while it is shown.
class IUpdate {
public:
    virtual ~IUpdate() = default;
    virtual void StartUpdate() = 0;
    virtual void StopUpdate() = 0;
    virtual bool IsUpdate() const = 0;
    virtual void OnUpdate(float delta) = 0;
};

}  // namespace Vudura
