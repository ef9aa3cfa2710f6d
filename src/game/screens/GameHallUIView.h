#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "framework/messaging/Object.h"
#include "framework/ui/UIView.h"
#include "game/core/LevelDataModel.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace game {

// The main screen: the start button and the title picture over the background. Building it
// loads the level shapes ("Config/Shape") into the game state; every count of levels in the
// game is the length of that list. Start opens the level list, or goes straight into the
// guided first level while the tutorial flag is set. "ANIM_HALL_VIEW_HIDE" slides both
// controls off the screen; every show and hide puts them back where the template has them.
class GameHallUIView final : public Vudura::UIView {
public:
    static constexpr const char* TEMPLATE = "Prefabs/GameHallView";
    static constexpr float SLIDE_SECONDS = 2.0f;
    static constexpr float SLIDE_DISTANCE = 1600.0f;

    using UIView::UIView;

    void OnControlInit() override;
    void OnRegControlEvent() override;
    void OnShow(const Vudura::Body* body) override;
    void OnHide(const Vudura::Body* body) override;
    void OnStart() override;
    void OnRemove() override;
    // While the hall slides away into a level, the back key is the level's, not a quit.
    bool OnBackKey() override { return m_leaving; }

    const std::vector<LevelDataModel>& modelShapes() const { return m_modelShapes; }
    glm::vec2 startGameBtnObjPos() const { return m_startGameBtnObjPos; }
    glm::vec2 freedomImageObjPos() const { return m_freedomImageObjPos; }

private:
    void LoadShapes();
    void OnAnimHide(const Vudura::ObjectArray& args);
    void OnStartGame();
    void ResetPositions();

    engine::Ref<engine::Button> m_startGameBtn;
    engine::Ref<engine::RectTransform> m_startGameBtnObj;
    engine::Ref<engine::RectTransform> m_freedomImageObj;
    engine::Ref<engine::RectTransform> m_hallPileObj;
    glm::vec2 m_startGameBtnObjPos{0.0f};
    bool m_leaving = false;
    glm::vec2 m_freedomImageObjPos{0.0f};
    glm::vec2 m_hallPileObjPos{0.0f};
    std::vector<LevelDataModel> m_modelShapes;
    bool m_registered = false;
};

}  // namespace game
