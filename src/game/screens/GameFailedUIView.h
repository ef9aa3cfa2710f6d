#pragma once

#include "engine/core/Object.h"
#include "framework/ui/PopUIView.h"

namespace engine {
class Text;
}

namespace game {

// The popup shown when the level clock runs out: try the same level again, or go back to the
// hall. Closing it brings the background music back, which the losing sound replaced.
class GameFailedUIView final : public Vudura::PopUIView {
public:
    static constexpr const char* TEMPLATE = "Prefabs/FailedView";

    using PopUIView::PopUIView;

    void OnControlInit() override;
    void OnRegControlEvent() override;
    void OnShow(const Vudura::Body* body) override;
    void OnHide(const Vudura::Body* body) override;
    // Esc leaves the lost level for the hall, as the back button does.
    bool OnBackKey() override {
        OnBack();
        return true;
    }

private:
    void OnReGame();
    void OnBack();

    engine::Ref<engine::Text> m_levelIdText;
};

}  // namespace game
