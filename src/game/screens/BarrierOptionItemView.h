#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// One item of the level list: the level's number, its lock or its stars, and a marker on the
// levels that open a treasure box. A level won shows its stars (empty ones too) and its best
// time; the level to play next shows "New" instead of stars, so a win without a star does not
// look like a level never played. Pressing a locked level shakes its lock and says which win
// opens it. The list recycles items, so every fill rebinds the press handlers: an item only
// ever answers for the level it shows now.
class BarrierOptionItemView final : public engine::Component {
public:
    static constexpr const char* STAR_EARNED = "Sprites/Menu/ui_menu_bm_star2";
    static constexpr const char* STAR_MISSING = "Sprites/Menu/ui_menu_bm_star3";
    static constexpr float LOCK_SHAKE_SECONDS = 0.5f;
    static constexpr float LOCK_SHAKE_DEGREES = 12.0f;
    static constexpr int LOCK_SHAKE_VIBRATO = 14;

    // Called with the level id and its state when the clickable picture is pressed; by default
    // the level starts (HallLevelStarter::StartLevel).
    using PressHandler = std::function<void(int levelId, const std::string& state)>;

    engine::GameObject* lockImg = nullptr;
    engine::GameObject* eventImg = nullptr;
    engine::Text* barrierTxt = nullptr;
    engine::Image* star1 = nullptr;
    engine::Image* star2 = nullptr;
    engine::Image* star3 = nullptr;
    engine::GameObject* startContent = nullptr;
    // Optional: the treasure-box marker, shown on the 3rd and 6th level of each group of six,
    // bright once that box has been opened.
    engine::GameObject* boxImg = nullptr;
    // Optional: the best time of a won level, and the "New" badge of the level to play next.
    engine::Text* bestTimeTxt = nullptr;
    engine::Text* newTxt = nullptr;

    void SetData(int levelId);
    void SetPressHandler(PressHandler handler) { m_onPress = std::move(handler); }

    int LevelId() const { return m_levelId; }
    const std::string& State() const { return m_state; }

    std::string TypeName() const override { return "BarrierOptionItemView"; }
    void Deserialize(const engine::PropertyReader& reader) override;

private:
    void Press();
    void PressLocked();

    int m_levelId = 0;
    std::string m_state;
    PressHandler m_onPress;
};

}  // namespace game
