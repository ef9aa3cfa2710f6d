#pragma once

#include <string>

#include "framework/ui/UIView.h"

namespace Vudura {

// The layer toasts rise in. Every "SHOW_TIPS_VIEW" (body value: the text) adds a toast, also
// while the view is up; its root is where TipsMgr makes the items.
class TipsUIView : public UIView {
public:
    static inline const std::string TEMPLATE = "Common/Res/Prefabs/UI/Global/View/TipsView";

    using UIView::UIView;

    void OnControlInit() override;
    bool IsRepeat() override { return true; }
    void OnShow(const Body* body) override;
    // Lets go of the toast manager's items with the root.
    void OnRemove() override;
};

}  // namespace Vudura
