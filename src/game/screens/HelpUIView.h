#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/ui/PopUIView.h"

namespace game {

// The controls help (F1): what each mouse gesture and key does, over whatever screen is up. A
// level's clock stands still while it is open, so reading it costs no time. Esc, F1 or its close
// button closes it.
class HelpUIView final : public Vudura::PopUIView {
public:
    static constexpr const char* TEMPLATE = "Prefabs/HelpView";

    using PopUIView::PopUIView;

    // Action and how, in the order shown, as the game writes them (before translation).
    static const std::vector<std::pair<std::string, std::string>>& Controls();

    void OnControlInit() override;
    void OnRegControlEvent() override;
    void OnShow(const Vudura::Body* body) override;
    void OnHide(const Vudura::Body* body) override;

private:
    // Whether this popup stopped the level's clock, and so must start it again.
    bool m_pausedClock = false;
};

}  // namespace game
