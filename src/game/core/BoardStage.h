#pragma once

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class Card3DMgr;
class RayCastHitControl;

// The play field a level is built on, made from its templates: the board camera
// ("Prefabs/Game/BoardCamera") and the game area with the board manager, the selection
// controller and the destroy area ("Prefabs/Game/GameBoard"). Building it stores the destroy
// area in the game state, as the in-game screen does when it is built around the board.
struct BoardStage {
    static constexpr const char* CAMERA_TEMPLATE = "Prefabs/Game/BoardCamera";
    static constexpr const char* BOARD_TEMPLATE = "Prefabs/Game/GameBoard";

    engine::GameObject* root = nullptr;
    engine::GameObject* gameArea = nullptr;
    engine::GameObject* destroyArea = nullptr;
    engine::Camera* camera = nullptr;
    Card3DMgr* cardMgr = nullptr;
    RayCastHitControl* control = nullptr;

    bool IsComplete() const { return root && gameArea && destroyArea && camera && cardMgr && control; }

    // Under `parent`, or at the root of the active scene. Parts that did not load are logged
    // and left null.
    static BoardStage Build(engine::GameObject* parent = nullptr);
};

}  // namespace game
