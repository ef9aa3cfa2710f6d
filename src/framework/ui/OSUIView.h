#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "framework/ui/UIView.h"

namespace Vudura {

class SubUIView;

// A view made of sub-views: its set-up steps run the same step of every sub-view, in the order
// they were created.
class OSUIView : public UIView {
public:
    // Out of line, like the destructor: the sub-view type is only known in the .cpp.
    OSUIView(int viewId, engine::GameObject* viewRoot, UIMgrBehaviour* behaviour);
    ~OSUIView() override;

    void OnControlInit() override;
    void OnValueInit0() override;
    void OnRegControlEvent() override;
    // The view's own removal first, then each sub-view's; the list is emptied.
    void OnRemove() override;

    // A new T(this), appended to the sub-views.
    template <class T>
        requires std::is_base_of_v<SubUIView, T>
    T* CreateSubUIView() {
        auto view = std::make_unique<T>(this);
        T* raw = view.get();
        mSubViews.push_back(std::move(view));
        return raw;
    }

    const std::vector<std::unique_ptr<SubUIView>>& SubViews() const { return mSubViews; }

protected:
    std::vector<std::unique_ptr<SubUIView>> mSubViews;
};

}  // namespace Vudura
