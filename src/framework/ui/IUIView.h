#pragma once

namespace Vudura {

// The set-up and tear-down steps the view table runs on a view.
class IUIView {
public:
    virtual ~IUIView() = default;
    virtual void OnControlInit() = 0;
    virtual void OnValueInit0() = 0;
    virtual void OnRegControlEvent() = 0;
    virtual void OnRemove() = 0;
};

}  // namespace Vudura
