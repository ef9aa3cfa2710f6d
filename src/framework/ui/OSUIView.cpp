/*
 * Passes each set-up and removal step on to the sub-views in creation order.
 */
#include "framework/ui/OSUIView.h"

#include "framework/ui/SubUIView.h"

namespace Vudura {

OSUIView::OSUIView(int viewId, engine::GameObject* viewRoot, UIMgrBehaviour* behaviour)
    : UIView(viewId, viewRoot, behaviour) {}

OSUIView::~OSUIView() = default;

void OSUIView::OnControlInit() {
    // Indexed because a step may create another sub-view: growing the vector would break
    // iterators, while an index goes on to reach the new one.
    for (std::size_t i = 0; i < mSubViews.size(); ++i) mSubViews[i]->OnControlInit();
}

void OSUIView::OnValueInit0() {
    for (std::size_t i = 0; i < mSubViews.size(); ++i) mSubViews[i]->OnValueInit0();
}

void OSUIView::OnRegControlEvent() {
    for (std::size_t i = 0; i < mSubViews.size(); ++i) mSubViews[i]->OnRegControlEvent();
}

void OSUIView::OnRemove() {
    UIView::OnRemove();
    for (const auto& sub : mSubViews) sub->OnRemove();
    mSubViews.clear();
}

}  // namespace Vudura
