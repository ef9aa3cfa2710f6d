#pragma once

#include <string>

#include "engine/core/Object.h"
#include "framework/ui/UIView.h"

namespace Vudura {

// A full-screen picture behind the screens. "SHOW_BACKGROUND_VIEW" with a value (a template
// path) replaces the picture as it shows the view; "UPDATE_BACKGROUND" replaces it alone.
class BackgroundUIView : public UIView {
public:
    static inline const std::string TEMPLATE = "Common/Res/Prefabs/UI/Global/View/BackgroundView";

    using UIView::UIView;

    void OnShow(const Body* body) override;
    // Destroys the current picture and builds the one at `path` under the root.
    void UpdateBackground(const std::string& path);

    const std::string& mCurrentBackground() const { return m_CurrentBackground; }
    engine::GameObject* mBackground() const { return m_Background.Get(); }

private:
    std::string m_CurrentBackground;
    engine::Ref<engine::GameObject> m_Background;
};

}  // namespace Vudura
