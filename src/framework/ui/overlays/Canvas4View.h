#pragma once

#include <string>

#include "framework/ui/UIView.h"

namespace Vudura {

// The view of the fourth screen layer, with no behaviour of its own.
class Canvas4View : public UIView {
public:
    static inline const std::string TEMPLATE = "Common/Res/Prefabs/UI/Global/View/Canvas4View";

    using UIView::UIView;
};

}  // namespace Vudura
