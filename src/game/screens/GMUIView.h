#pragma once

#include <optional>
#include <string>

#include "framework/ui/UIView.h"

namespace game {

// The tuning panel over the game: jumps to a level by number and edits the live tuning values of
// the game state. Nothing typed here is stored. Each field acts when its edit ends, on the text
// it then holds; text that is no number changes nothing.
class GMUIView final : public Vudura::UIView {
public:
    static constexpr int VIEW_ID = 1059;
    static constexpr const char* TEMPLATE = "Prefabs/GMView";

    using UIView::UIView;

    void OnRegControlEvent() override;

    // The whole text as a decimal integer or a float; surrounding blanks are allowed.
    static std::optional<int> ParseInt(const std::string& text);
    static std::optional<float> ParseFloat(const std::string& text);

private:
    void OnLevelIDEndEdit(const std::string& text);
};

}  // namespace game
