#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/messaging/Object.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace Vudura {
class Pool;
}

namespace game {

class Card3D;
class RayCastHitControl;

// Builds the board of a level under itself, as a child of the game area (its parent, the
// object the player turns): gives the old blocks back to the pool, turns and scales the game
// area for the new shape, takes one block per shape row from "Card3DPool", flies the board in
// and turns the game area half a turn. It keeps the list of blocks still on the board, which
// the selection controller and the props shrink pair by pair.
//
// Handles "CHECK_LEVEL" [int id], "ADD_LEVELID" and "CHANGE_MATERIAL" (the tutorial's
// "START_GUIDER_GAME" belongs to the tutorial guide, which lays its board out through
// SetALL3DBlocksForNewGame); sends "CLEAR_SHOWTIP", "SHOW_LEVELID" and
// "BACKGROUND_IMAGE_CHANGE".
class Card3DMgr final : public engine::Component {
public:
    using Cell = std::array<int, 3>;
    using Difference = std::array<Cell, 2>;

    static constexpr float POOL_TIME_OUT = 120.0f;
    // Where the board starts its fly-in, in the game area's scaled space.
    static constexpr glm::vec3 FLY_IN_OFFSET{40.0f, -50.0f, 50.0f};
    static constexpr float FLY_IN_SECONDS = 1.5f;
    static constexpr float GUIDE_FLY_IN_SECONDS = 1.25f;
    static constexpr float ENTRY_TURN_SECONDS = 1.0f;

    // Blocks still on the board, in layout order (their root objects).
    std::vector<engine::Ref<engine::GameObject>> List_AllCard;

    // The list itself; the selection controller and the props take blocks out of it.
    std::vector<engine::Ref<engine::GameObject>>& GetAllCard() { return List_AllCard; }
    std::vector<glm::vec3> GetAliveBlocksLocalPositionList() const;
    // Block i moves to positions[i]; the last one ends the shuffle when it arrives.
    void RelocateBlocks(const std::vector<glm::vec3>& positions);

    // "CHECK_LEVEL": the board of the level args[0], clamped to the loaded levels.
    void ResetForNewGame(const Vudura::ObjectArray& args);
    // Lays out the shape, one pooled block per row. With `tutorialCodes` the codes are used as
    // 0-based material indices (the tutorial's form) and the fly-in is shorter; otherwise the
    // current level's picture codes are mapped onto the table.
    void SetALL3DBlocksForNewGame(const std::vector<Cell>& shape, const std::vector<int>* tutorialCodes = nullptr);
    // "ADD_LEVELID": the next level id, wrapping to 1; builds nothing.
    void AddLevelID(const Vudura::ObjectArray& args);

    // Per-axis minimum (from 100) and maximum (from 0) over the rows.
    static Difference GetDifference(const std::vector<Cell>& shape);
    // The game area's uniform scale for a shape: 50 for small shapes, 350 / sqrt(m) otherwise,
    // m being the largest squared distance of a row from the shape's middle (plus one cell).
    static float GetGameAreaScale(const std::vector<Cell>& shape);
    // The largest side, in pixels, a block of a board of `shape` can be drawn at however the
    // player turns the game area: the outermost block brought as near the camera as a turn can
    // bring it, the board at rest in a game area scaled for the shape. The picture layers are
    // made for this side when the board is built, so they need not start at full size. 0 when
    // it cannot tell (no camera, no game area, a board reaching the camera).
    float BlockSideOnScreen(const std::vector<Cell>& shape) const;
    // 0-based material index of a picture code, logged as the board does; a code that lands
    // outside the table is logged and shows material 0, so the level still loads.
    static int MaterialIndexFromCode(int code);

    int LevelID() const { return m_iLevelID; }
    // The tutorial shows level 0 on a board of its own; no shape is looked up for it.
    void SetLevelIDForGuide(int id) { m_iLevelID = id; }
    int TotalNumberOf3DBlocks() const { return m_TotalNumberOf3DBlocks; }
    const std::vector<Cell>& Shape() const { return m_iPos; }
    const std::vector<std::shared_ptr<engine::Material>>& MaterialList() const { return m_MaterialList; }
    Card3D* CardOf(const engine::GameObject* root) const;
    // The game area: the parent object the player turns.
    engine::GameObject* GameArea() const;

    std::string TypeName() const override { return "Card3DMgr"; }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void OnChangeMaterial(const Vudura::ObjectArray& args);
    void LoadMaterials();

    int m_TotalNumberOf3DBlocks = 0;
    int m_iLevelID = 1;
    std::vector<Cell> m_iPos;
    std::vector<std::shared_ptr<engine::Material>> m_MaterialList;
    std::shared_ptr<Vudura::Pool> m_pool;
    bool m_registered = false;
};

}  // namespace game
