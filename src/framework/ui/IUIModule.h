#pragma once

namespace Vudura {

// A scene-level state on the module stack (the hall being up, say): shown when it becomes the
// top, hidden when it leaves it.
class IUIModule {
public:
    virtual ~IUIModule() = default;
    virtual void ShowModule() = 0;
    virtual void HideModule() = 0;
};

}  // namespace Vudura
