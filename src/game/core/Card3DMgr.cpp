/*
 * Builds and holds the board of one level. CHECK_LEVEL reaches ResetForNewGame, which recycles the
 * old blocks, resolves the level id, poses and scales the game area, and hands the shape to
 * SetALL3DBlocksForNewGame; the tutorial calls that last method directly after its own
 * preparation. Blocks come from a shared pool and are listed in List_AllCard, which outside code
 * shortens as pairs go. Play opens when the game area's entry turn completes and sets
 * DynamicData::bIsStartGame. The pool and the materials are set up in Awake, before the events
 * that need them are registered.
 */
#include "game/core/Card3DMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/res/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/res/LoadResourcesMgr.h"
#include "framework/res/ObjectPoolName.h"
#include "framework/res/PoolToolMgr.h"
#include "game/core/Card3D.h"
#include "game/core/DataPathConstant.h"
#include "game/core/DynamicData.h"
#include "game/core/PictureMaterial.h"
#include "game/core/RayCastHitControl.h"

namespace game {
namespace {

// Local to the board, inside the game area: the area's own rotation is what the player changes, so
// this yaw stays underneath it.
constexpr glm::vec3 BOARD_TURN{0.0f, -50.0f, 0.0f};
constexpr glm::vec3 GAME_AREA_TILT{-20.0f, 0.0f, 0.0f};
constexpr float ENTRY_TURN_DEGREES = 180.0f;

// Settles only whether an int was sent. Whether that level exists is checked in ResetForNewGame.
int LevelIdArgument(const Vudura::ObjectArray& args) {
    if (!args.empty()) {
        if (const int* id = args[0].TryAs<int>()) return *id;
        engine::Log::Warning("CHECK_LEVEL: the level id is not an int (" + args[0].ToString() + "); level 1 is built");
    } else {
        engine::Log::Warning("CHECK_LEVEL without a level id; level 1 is built");
    }
    return 1;
}

}  // namespace

void Card3DMgr::Awake() {
    m_iLevelID = 1;
    List_AllCard.clear();
    auto& pools = Vudura::PoolToolMgr::Ins();
    m_pool = pools.GetPool(Vudura::ObjectPoolName::CARD3D_POOL);
    // A board built again in the same run (a scene rebuilt) shares the blocks made before.
    if (!m_pool)
        m_pool = pools.PoolCreatePool(Vudura::ObjectPoolName::CARD3D_POOL, DataPathConstant::CARD3D_PATH, POOL_TIME_OUT);
    // Loaded before the handlers are registered, so a CHECK_LEVEL finds the table filled.
    LoadMaterials();

    auto& bus = Vudura::EventMsgMgr::Ins();
    bus.RegisterEvent(Vudura::MessageDef::CHECK_LEVEL, Vudura::EventFunc(this, &Card3DMgr::ResetForNewGame));
    bus.RegisterEvent(Vudura::MessageDef::ADD_LEVELID, Vudura::EventFunc(this, &Card3DMgr::AddLevelID));
    bus.RegisterEvent(Vudura::MessageDef::CHANGE_MATERIAL, Vudura::EventFunc(this, &Card3DMgr::OnChangeMaterial));
    m_registered = true;
}

void Card3DMgr::OnDestroy() {
    // m_registered is set at the end of Awake, so a component that never woke removes nothing.
    if (!m_registered) return;
    auto& bus = Vudura::EventMsgMgr::Ins();
    bus.RemoveEvent(Vudura::MessageDef::CHECK_LEVEL, Vudura::EventFunc(this, &Card3DMgr::ResetForNewGame));
    bus.RemoveEvent(Vudura::MessageDef::ADD_LEVELID, Vudura::EventFunc(this, &Card3DMgr::AddLevelID));
    bus.RemoveEvent(Vudura::MessageDef::CHANGE_MATERIAL, Vudura::EventFunc(this, &Card3DMgr::OnChangeMaterial));
    m_registered = false;
}

// The resources are numbered from 1 and the list from 0: material n lands at index n - 1. The list
// has exactly MATERIAL_COUNT entries, the bound the index checks below rely on.
void Card3DMgr::LoadMaterials() {
    m_MaterialList.clear();
    m_MaterialList.reserve(PictureMaterial::MATERIAL_COUNT);
    for (int n = 1; n <= PictureMaterial::MATERIAL_COUNT; ++n)
        m_MaterialList.push_back(
            Vudura::LoadResourcesMgr::Ins().LoadMaterial(DataPathConstant::MATERIAL_PATH + std::to_string(n)));
}

// Null when the board has no parent; callers check for that.
engine::GameObject* Card3DMgr::GameArea() const {
    return gameObject()->parent();
}

// Works from the shape and the resting pose, not from where the blocks are now, so it can be
// called while the board is still at its fly-in offset.
float Card3DMgr::BlockSideOnScreen(const std::vector<Cell>& shape) const {
    const engine::Camera* camera = engine::Camera::main();
    const engine::GameObject* area = GameArea();
    if (!camera || !area || shape.empty()) return 0.0f;
    // Blocks are the block mesh, placed as Card3D::Locate places them, at half a side per cell.
    const float side = engine::BuiltinMeshes::Block()->bounds().size().x;
    // The scale above the game area is read from the scene, while the area's own is computed from
    // the shape, so the result does not depend on the scale the area has at the moment.
    const float above = area->transform()->parent() ? area->transform()->parent()->lossyScale().x : 1.0f;
    // Turns a length in the board's local space into world units.
    const float unit = above * GetGameAreaScale(shape) * transform()->localScale().x;
    const Difference d = GetDifference(shape);
    // Radius of the sphere on which the outermost block centre moves as the area turns. With cells
    // 0 to 4 on one axis the middle is 2, and cell 4 lies (4 - 2) * 0.5 = 1 side away from it.
    float farthest = 0.0f;
    for (const Cell& cell : shape) {
        glm::vec3 offset(0.0f);
        for (size_t axis = 0; axis < 3; ++axis)
            offset[int(axis)] = side * (float(cell[axis]) - (float(d[0][axis]) + float(d[1][axis])) * 0.5f) * 0.5f;
        farthest = std::max(farthest, glm::length(offset));
    }
    // The game area turns about its own origin, where the board comes to rest.
    const glm::vec3 eye = camera->transform()->position();
    const glm::vec3 centre = area->transform()->position();
    const float distance = glm::length(centre - eye);
    // The outermost block centre swung straight towards the camera.
    const float nearest = distance - farthest * unit;
    const float half = 0.5f * side * unit;
    // Half a side more is its front face. If that touches the near plane, no sensible projection
    // exists and 0 reports it; the distance test also keeps the division below from dividing by
    // zero.
    if (distance <= 0.0f || nearest - half <= camera->nearClipPlane()) return 0.0f;
    const glm::vec3 at = eye + (centre - eye) * (nearest / distance);
    // A segment one block side long, parallel to the camera's right axis and centred on that
    // nearest point. Its projected length is the answer in pixels.
    const glm::vec3 across = camera->transform()->right() * half;
    const glm::vec3 a = camera->WorldToScreenPoint(at - across), b = camera->WorldToScreenPoint(at + across);
    return glm::length(glm::vec2(b) - glm::vec2(a));
}

// Accepts null, so a dead reference or a failed spawn can be passed straight in.
Card3D* Card3DMgr::CardOf(const engine::GameObject* root) const {
    return root ? root->GetComponent<Card3D>() : nullptr;
}

std::vector<glm::vec3> Card3DMgr::GetAliveBlocksLocalPositionList() const {
    std::vector<glm::vec3> positions;
    positions.reserve(List_AllCard.size());
    // References whose object is gone are skipped, so the result can be shorter than the list.
    for (const auto& block : List_AllCard)
        if (engine::GameObject* root = block.Get()) positions.push_back(root->transform()->localPosition());
    return positions;
}

void Card3DMgr::RelocateBlocks(const std::vector<glm::vec3>& positions) {
    // The shorter list decides. With 5 positions and 6 blocks the fifth block carries the "last"
    // flag and the sixth stays where it is.
    const size_t count = std::min(positions.size(), List_AllCard.size());
    for (size_t i = 0; i < count; ++i) {
        if (Card3D* card = CardOf(List_AllCard[i].Get()))
            card->RearrangeMovement(positions[i].x, positions[i].y, positions[i].z, i + 1 == count);
    }
}

// Bounding box of the shape: rows {0,1,2} and {3,0,2} give minimum {0,0,2} and maximum {3,1,2}.
// The starting values suit coordinates from 0 to 100. An empty shape returns them unchanged, with
// the minimum above the maximum.
Card3DMgr::Difference Card3DMgr::GetDifference(const std::vector<Cell>& shape) {
    Difference d{Cell{100, 100, 100}, Cell{0, 0, 0}};
    for (const Cell& row : shape) {
        for (size_t axis = 0; axis < 3; ++axis) {
            d[0][axis] = std::min(d[0][axis], row[axis]);
            d[1][axis] = std::max(d[1][axis], row[axis]);
        }
    }
    return d;
}

// Fits the shape by its farthest row. For cells 0 to 18 along x alone the middle is 9, row 18
// gives 10 * 10 + 1 + 1 = 102, and the scale is 350 / sqrt(102), about 34.7.
float Card3DMgr::GetGameAreaScale(const std::vector<Cell>& shape) {
    const Difference d = GetDifference(shape);
    float largest = 0.0f;
    for (const Cell& row : shape) {
        float squared = 0.0f;
        for (size_t axis = 0; axis < 3; ++axis) {
            const float middle = (static_cast<float>(d[0][axis]) + static_cast<float>(d[1][axis])) * 0.5f;
            const float v = static_cast<float>(row[axis]) - middle + 1.0f;
            squared += v * v;
        }
        largest = std::max(largest, squared);
    }
    // This also covers an empty shape, where largest is still 0, so the division below never sees
    // zero.
    if (largest < 36.1f) return 50.0f;
    return std::sqrt(1.0f / largest) * 1400.0f * 0.25f;
}

int Card3DMgr::MaterialIndexFromCode(int code) {
    int index = PictureMaterial::RawIndex(code);
    // High raw indices are folded back by 50, so 95 becomes 45. This must come before the range
    // check, which would otherwise turn them into material 0.
    if (index >= 91) {
        engine::Log::Error("Shit fucking hell is this?!?! " + std::to_string(index));
        index -= 50;
    }
    engine::Log::Info("Line Up!!! " + std::to_string(index));
    if (index < 0 || index >= PictureMaterial::MATERIAL_COUNT) {
        engine::Log::Error("picture code " + std::to_string(code) + " names no material (index " +
                           std::to_string(index) + "); the block shows material index 0");
        index = 0;
    }
    return index;
}

// The order matters: the selection is dropped before the pool takes the blocks back, and the new
// id is settled before the events that carry it are sent.
void Card3DMgr::ResetForNewGame(const Vudura::ObjectArray& args) {
    DynamicData& data = DynamicData::Ins();
    // Marks the game as not started while the board is exchanged; the end of the entry turn sets
    // it again.
    data.bIsStartGame = false;
    engine::GameObject* area = GameArea();
    RayCastHitControl* control = area ? area->GetComponent<RayCastHitControl>() : nullptr;
    // The pool hands the old blocks to the new board: one still picked would pair with the
    // next tap on its new picture.
    if (control) control->EmptyPreCard();
    if (m_pool) m_pool->UnSpawnAll();
    // The pool has the eliminated blocks back and will hand them to the new board: a later
    // time-out must not take them off it again.
    if (control) control->ForgetEliminated();
    List_AllCard.clear();
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::ClEAR_SHOWTIP, {});

    m_iLevelID = LevelIdArgument(args);
    // An id outside the loaded range starts over at level 1: with 20 shapes, both 21 and 0 become
    // 1.
    if (data.getModelShapeListSize() < m_iLevelID || m_iLevelID <= 0) m_iLevelID = 1;
    data.SetLevelID(m_iLevelID);
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::SHOW_LEVELID, {Vudura::Object(m_iLevelID)});
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::BACKGROUND_IMAGE_CHANGE, {Vudura::Object(m_iLevelID)});

    const LevelDataModel* record = data.getDataByID(m_iLevelID);
    if (!record || !record->shapePos) {
        // Ids with gaps leave nothing to lay out: an empty board is shown rather than a stale one.
        engine::Log::Error("CHECK_LEVEL: no level shape has the id " + std::to_string(m_iLevelID) +
                           "; no board is built");
        // Cleared so that Shape() and the block count do not go on describing the previous level.
        m_iPos.clear();
        m_TotalNumberOf3DBlocks = 0;
        if (control) control->m_bIsClickInUI = false;
        return;
    }
    // A copy, so the board's shape does not depend on the level record afterwards.
    m_iPos = *record->shapePos;
    m_TotalNumberOf3DBlocks = static_cast<int>(m_iPos.size());

    transform()->SetLocalEulerAngles(BOARD_TURN);
    glm::vec3 entryTurn(0.0f);
    if (area) {
        engine::Transform* areaTransform = area->transform();
        // A turn still running from the last board would add its remainder to the new one, and
        // its end would mark the new board started too early.
        engine::Tweens::KillTweensOf(areaTransform);
        areaTransform->SetLocalEulerAngles(GAME_AREA_TILT);
        areaTransform->SetLocalScale(glm::vec3(GetGameAreaScale(m_iPos)));
        // Half a turn about the area's up axis, given as Euler angles for the tween. It is read
        // after the tilt is set, because the tilt changes where up points.
        entryTurn = engine::Transform::QuatToEuler(glm::angleAxis(glm::radians(ENTRY_TURN_DEGREES), areaTransform->up()));
    }

    SetALL3DBlocksForNewGame(m_iPos);
    // Pooled blocks may come from the tutorial, which leaves most of them locked.
    for (const auto& block : List_AllCard)
        if (Card3D* card = CardOf(block.Get())) card->IfCanSelect = true;

    if (area) {
        // The turn takes 1 s and the fly-in 1.5 s, so play opens while the board is still
        // settling.
        engine::Tweens::BlendableRotateBy(area->transform(), entryTurn, ENTRY_TURN_SECONDS, engine::RotateMode::Shortest)
            .OnComplete([] { DynamicData::Ins().bIsStartGame = true; });
    } else {
        data.bIsStartGame = true;
    }
    if (control) control->m_bIsClickInUI = false;
}

// Expects List_AllCard to be empty: blocks are appended, and both callers clear it first. They
// also set the game area's scale, which this method leaves alone.
void Card3DMgr::SetALL3DBlocksForNewGame(const std::vector<Cell>& shape, const std::vector<int>* tutorialCodes) {
    m_TotalNumberOf3DBlocks = static_cast<int>(shape.size());
    const Difference difference = GetDifference(shape);
    // A fly-in still running from the previous board would pull against the new start position.
    engine::Tweens::KillTweensOf(transform());
    transform()->SetLocalPosition(FLY_IN_OFFSET);

    // Points into the caller's codes or into the level record; nothing is copied. If neither has
    // codes, every block gets code 0.
    const std::vector<int>* codes = tutorialCodes;
    if (!codes) {
        const LevelDataModel* record = DynamicData::Ins().getDataByID(m_iLevelID);
        if (record && record->shapePosColor) codes = &*record->shapePosColor;
    }
    List_AllCard.reserve(shape.size());
    for (size_t i = 0; i < shape.size(); ++i) {
        engine::GameObject* block = m_pool ? m_pool->Spawn() : nullptr;
        Card3D* card = CardOf(block);
        if (!card) {
            engine::Log::Error("Card3DMgr: the block pool gave no block; the board stops at block " + std::to_string(i));
            break;
        }
        block->SetParent(gameObject(), false);
        // A code list shorter than the shape is allowed: with 6 codes for 8 rows, rows 6 and 7 use
        // code 0.
        const int code = codes && i < codes->size() ? (*codes)[i] : 0;
        int index = 0;
        // Tutorial codes skip MaterialIndexFromCode and its logging; one outside the table quietly
        // becomes material 0. Either branch leaves an index valid for m_MaterialList.
        if (tutorialCodes) {
            index = PictureMaterial::FoldSet(code);
            if (index < 0 || index >= PictureMaterial::MATERIAL_COUNT) index = 0;
        } else {
            index = MaterialIndexFromCode(code);
        }
        // Every block gets the box of the whole shape, so they are all centred on one common
        // middle.
        card->SetBlockForNewGame(static_cast<int>(i), m_MaterialList[size_t(index)], shape[i], difference);
        List_AllCard.emplace_back(block);
    }
    // Every picture of the level goes to the GPU now, while the board flies in, not as pairs uncover them.
    if (engine::Renderer* renderer = engine::Renderer::Current())
        renderer->PrepareBlockPictures(*gameObject(), BlockSideOnScreen(shape));

    // Ends at the area's origin, the point the area turns about, so the resting board spins around
    // its own middle. The tutorial's delayed block update is timed to follow the shorter duration.
    engine::Tweens::LocalMove(transform(), glm::vec3(0.0f), tutorialCodes ? GUIDE_FLY_IN_SECONDS : FLY_IN_SECONDS)
        .SetEase(engine::Ease::OutExpo);
}

// Only moves the stored id on, from the last level back to 1. The board on screen stays until a
// CHECK_LEVEL arrives with an id.
void Card3DMgr::AddLevelID(const Vudura::ObjectArray&) {
    m_iLevelID += 1;
    if (m_iLevelID > DynamicData::Ins().getModelShapeListSize()) m_iLevelID = 1;
    DynamicData::Ins().SetLevelID(m_iLevelID);
}

// The debug panel's material sliders: the board takes no material changes.
void Card3DMgr::OnChangeMaterial(const Vudura::ObjectArray&) {}

}  // namespace game
