#pragma once

#include <string>

#include "framework/ui/UIView.h"

namespace Vudura {

// The view of the second screen layer. It has no behaviour of its own; the effect calls are
// kept for the screens that make them and do nothing.
class Canvas2View : public UIView {
public:
    static inline const std::string TEMPLATE = "Common/Res/Prefabs/UI/Global/View/Canvas2View";

    using UIView::UIView;

    void ShowQSSZEffect() {}
    void ShowQNSZEffect() {}
    void CreateEffect(const std::string& effectResPath, const std::string& effectMusicResPath) {
        (void)effectResPath;
        (void)effectMusicResPath;
    }
};

}  // namespace Vudura
