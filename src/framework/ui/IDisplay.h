#pragma once

namespace Vudura {

struct Body;

// The show and hide steps of a view. Bodies are null when the notification carried none.
class IDisplay {
public:
    virtual ~IDisplay() = default;
    virtual bool IsCanShow(const Body* body) = 0;
    virtual void OnShowBefore() = 0;
    virtual void OnShow(const Body* body) = 0;
    virtual bool IsCanHide(const Body* body) = 0;
    virtual void OnHideBefore() = 0;
    virtual void OnHide(const Body* body) = 0;
};

}  // namespace Vudura
