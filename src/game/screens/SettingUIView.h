#pragma once

#include "framework/ui/PopUIView.h"

namespace game {

// The pause popup of a level, opened by the in-game settings button (which has already stopped
// the clock): back to the hall, restart, resume, and one slider for music and sound together.
// The slider shows the volume the player chose last (stored by the audio manager), so it
// reads the same after a restart; with nothing stored it stays where the template puts it.
class SettingUIView final : public Vudura::PopUIView {
public:
    static constexpr const char* TEMPLATE = "Prefabs/SettingView";

    using PopUIView::PopUIView;

    void OnRegControlEvent() override;
    void OnShow(const Vudura::Body* body) override;
    // Esc, like P or Space, resumes the level.
    bool OnBackKey() override {
        OnExit();
        return true;
    }
    void Resume() { OnExit(); }

private:
    void OnMenu();
    void OnRefresh();
    void OnExit();
    void OnVolume(float value);
};

}  // namespace game
