#include "pushtile/PushTileBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pushtile/CardHelp.h"
#include "pushtile/CardMoveHelp.h"
#include "pushtile/CardRandom.h"
#include "pushtile/CardsSpriteMgr.h"
#include "pushtile/CommonConfig.h"
#include "pushtile/PushTileCommandLine.h"

namespace pushtile {

namespace {

// A finger that moves less than this is tapping, not dragging.
constexpr float DRAG_START = 12.0f;
constexpr float BOARD_SIDE = 680.0f;
const glm::vec4 WHITE{1.0f};
const glm::vec4 PICKED{1.0f, 0.85f, 0.4f, 1.0f};
const glm::vec4 HINTED{0.55f, 0.9f, 1.0f, 1.0f};

engine::RectTransform* Rect(engine::GameObject* object, glm::vec2 size, glm::vec2 at) {
    engine::RectTransform* rect = engine::RectTransform::Require(object);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
}

engine::Text* Label(engine::GameObject* parent, const std::string& text, int size) {
    engine::GameObject* object = engine::GameObject::Create("Text", parent);
    engine::RectTransform::Require(object)->StretchToParent();
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

engine::Button* MakeButton(engine::GameObject* parent, const char* name, const std::string& text, glm::vec2 at) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    Rect(object, {260.0f, 84.0f}, at);
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(CardsSpriteMgr::Ins().CardGrayBg());
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    Label(object, text, 34);
    return button;
}

}  // namespace

PushTileBoard* PushTileBoard::Build(std::uint32_t seed, int width, int height) {
    engine::GameObject* root = engine::GameObject::Create("PushTile");
    root->AddComponent<engine::CanvasScaler>()->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
    root->AddComponent<engine::Canvas>();
    engine::GameObject* background = engine::GameObject::Create("Background", root);
    engine::RectTransform::Require(background)->StretchToParent();
    background->AddComponent<engine::Image>()->SetColor({0.13f, 0.3f, 0.24f, 1.0f});

    auto* board = root->AddComponent<PushTileBoard>();
    board->m_width = std::max(width, 1);
    board->m_height = std::max(height, 1);
    const float cell = BOARD_SIDE / float(std::max(board->m_width, board->m_height) * 3);
    board->m_cellW = cell * 3.0f;
    board->m_cellH = cell * 4.0f;
    if (board->m_cellH * float(board->m_height) > 860.0f) {
        const float scale = 860.0f / (board->m_cellH * float(board->m_height));
        board->m_cellW *= scale;
        board->m_cellH *= scale;
    }
    board->m_board = engine::GameObject::Create("Board", root);
    Rect(board->m_board, {board->m_cellW * float(board->m_width), board->m_cellH * float(board->m_height)},
         {0.0f, 60.0f});
    // The measure a drag is limited by: one cell.
    board->m_template = engine::GameObject::Create("TileTemplate", root);
    Rect(board->m_template, {board->m_cellW, board->m_cellH}, {0.0f, 0.0f});
    board->m_template->SetActive(false);

    engine::GameObject* status = engine::GameObject::Create("Status", root);
    Rect(status, {700.0f, 60.0f}, {0.0f, 540.0f});
    board->m_status = Label(status, "", 32);
    MakeButton(root, "HintButton", engine::Tr("Hint"), {-150.0f, -520.0f})->onClick().AddListener([board] {
        board->ShowHint();
    });
    MakeButton(root, "NewButton", engine::Tr("New layout"), {150.0f, -520.0f})->onClick().AddListener([board] {
        board->Deal(board->m_seed + 1);
    });
    board->Deal(seed);
    return board;
}

void PushTileBoard::Deal(std::uint32_t seed) {
    m_seed = seed;
    m_selected = m_pressed = nullptr;
    m_hint[0] = m_hint[1] = nullptr;
    m_run.clear();
    for (int x = 0; x < m_grid.Width(); ++x)
        for (int y = 0; y < m_grid.Height(); ++y)
            if (CardItemStructure* tile = m_grid.At(x, y); tile && tile->CardObj()) engine::Destroy(tile->CardObj());
    CardRandom::Seed(seed);
    m_grid = CardHelp::GetCardArrange(
        {m_width, m_height, PushTileCommandLine::DefaultPairs(m_width, m_height), 0, 0});
    if (m_grid.IsEmpty()) {
        SetStatus(engine::Tr("This board size cannot be dealt"));
        return;
    }
    for (int x = 0; x < m_grid.Width(); ++x)
        for (int y = 0; y < m_grid.Height(); ++y) {
            CardItemStructure* tile = m_grid.At(x, y);
            if (!tile) continue;
            engine::GameObject* object = engine::GameObject::Create("Tile", m_board);
            Rect(object, {m_cellW - 2.0f, m_cellH - 2.0f}, Home(x, y));
            object->AddComponent<engine::Image>()->SetSprite(
                CardsSpriteMgr::Ins().GetSprite(CommonConfig::IdOfImage(tile->Name)));
            engine::GameObject* events = engine::GameObject::Create("eventObj", object);
            engine::RectTransform::Require(events)->StretchToParent();
            tile->SetCardObj(object);
        }
    Layout();
    SetStatus(engine::Tr("Drag a tile to push it; tap two that face each other"));
}

glm::vec2 PushTileBoard::Home(int x, int y) const {
    return {(float(x) - float(m_width - 1) * 0.5f) * m_cellW, (float(m_height - 1) * 0.5f - float(y)) * m_cellH};
}

void PushTileBoard::Layout() {
    for (int x = 0; x < m_grid.Width(); ++x)
        for (int y = 0; y < m_grid.Height(); ++y)
            if (CardItemStructure* tile = m_grid.At(x, y)) {
                tile->originalPosition = Home(x, y);
                if (tile->CardObj()) engine::RectTransform::Of(tile->CardObj())->SetAnchoredPosition(Home(x, y));
            }
    Highlight();
}

glm::vec2 PushTileBoard::CellOnScreen(int x, int y) const {
    // Screen rectangles grow upwards from their bottom edge; rows count down from the top.
    const auto screen = engine::RectTransform::Of(m_board)->GetScreenRect();
    const float fx = (float(x) + 0.5f) / float(m_width), fy = (float(y) + 0.5f) / float(m_height);
    return {screen.x + fx * screen.width, screen.y + (1.0f - fy) * screen.height};
}

void PushTileBoard::Update() {
    if (m_grid.IsEmpty()) return;
    glm::vec2 local{0.0f};
    const glm::vec2 pointer(engine::Input::mousePosition());
    const bool mapped = engine::RectTransform::Of(m_board)->ScreenPointToLocalPoint(pointer, local);
    if (engine::Input::GetMouseButtonDown(0) && mapped) PointerDown(local);
    else if (engine::Input::GetMouseButton(0) && m_pressed && mapped) PointerDrag(local);
    if (engine::Input::GetMouseButtonUp(0) && m_pressed) {
        if (mapped) PointerDrag(local);
        PointerUp();
    }
}

void PushTileBoard::PointerDown(glm::vec2 local) {
    const int x = int(std::floor(local.x / m_cellW + float(m_width) * 0.5f));
    const int y = int(std::floor(float(m_height) * 0.5f - local.y / m_cellH));
    m_pressed = m_grid.At(x, y);
    m_pressAt = local;
    m_dragDir = DragDirection::None;
    m_dragBy = 0.0f;
    m_run.clear();
}

std::vector<CardItemStructure*> PushTileBoard::PushedRun(CardItemStructure* tile, DragDirection dir) const {
    const int dx = dir == DragDirection::Left ? -1 : dir == DragDirection::Right ? 1 : 0;
    const int dy = dir == DragDirection::Up ? -1 : dir == DragDirection::Down ? 1 : 0;
    std::vector<CardItemStructure*> run{tile};
    for (int x = tile->MatrixX + dx, y = tile->MatrixY + dy; m_grid.At(x, y); x += dx, y += dy)
        run.push_back(m_grid.At(x, y));
    return run;
}

void PushTileBoard::PointerDrag(glm::vec2 local) {
    const glm::vec2 delta = local - m_pressAt;
    if (m_dragDir == DragDirection::None) {
        if (glm::length(delta) < DRAG_START || !m_pressed->cantMove) return;
        m_dragDir = CardHelp::GetVectorDirection(delta);
        m_run = PushedRun(m_pressed, m_dragDir);
    }
    const bool horizontal = m_dragDir == DragDirection::Left || m_dragDir == DragDirection::Right;
    const float along = std::abs(horizontal ? delta.x : delta.y);
    const float limit = CardMoveHelp::GetDirectionMaxMove(m_pressed, m_dragDir, m_template, m_grid);
    m_dragBy = std::clamp(along, 0.0f, limit);
    const float sign = m_dragDir == DragDirection::Right || m_dragDir == DragDirection::Up ? 1.0f : -1.0f;
    const glm::vec2 shift = horizontal ? glm::vec2(sign * m_dragBy, 0.0f) : glm::vec2(0.0f, sign * m_dragBy);
    for (CardItemStructure* tile : m_run)
        engine::RectTransform::Of(tile->CardObj())->SetAnchoredPosition(tile->originalPosition + shift);
}

void PushTileBoard::PointerUp() {
    CardItemStructure* pressed = m_pressed;
    m_pressed = nullptr;
    if (m_dragDir == DragDirection::None) {
        Tapped(pressed);
        return;
    }
    // Where the finger let go, the tile settles in the nearest cell; the run in front goes as far.
    PositionGrid homes(size_t(m_width), std::vector<glm::vec2>(size_t(m_height), glm::vec2(0.0f)));
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y) homes[size_t(x)][size_t(y)] = Home(x, y);
    const std::unique_ptr<CardItemStructure> closest = CardHelp::GetClosestCell(pressed, homes);
    const int cells = closest ? std::abs(closest->MatrixX - pressed->MatrixX) + std::abs(closest->MatrixY - pressed->MatrixY)
                              : 0;
    const int dx = m_dragDir == DragDirection::Left ? -1 : m_dragDir == DragDirection::Right ? 1 : 0;
    const int dy = m_dragDir == DragDirection::Up ? -1 : m_dragDir == DragDirection::Down ? 1 : 0;
    if (cells > 0)
        for (auto it = m_run.rbegin(); it != m_run.rend(); ++it) {
            const int fromX = (*it)->MatrixX, fromY = (*it)->MatrixY;
            m_grid.Move(fromX, fromY, fromX + dx * cells, fromY + dy * cells);
        }
    engine::Log::Info("push-tile: pushed " + std::to_string(m_run.size()) + " tile(s) " + DragDirectionName(m_dragDir) +
                      " by " + std::to_string(cells));
    m_run.clear();
    m_dragDir = DragDirection::None;
    m_hint[0] = m_hint[1] = nullptr;
    Layout();
}

void PushTileBoard::Tapped(CardItemStructure* tile) {
    if (!tile || !tile->canAllay) return;
    if (!m_selected || m_selected == tile) {
        m_selected = m_selected == tile ? nullptr : tile;
        Highlight();
        return;
    }
    if (!CardHelp::CheckTwocanAllay(m_selected, tile, m_grid)) {
        m_selected = tile;
        Highlight();
        return;
    }
    for (CardItemStructure* gone : {m_selected, tile}) {
        engine::Destroy(gone->CardObj());
        m_grid.Take(gone->MatrixX, gone->MatrixY);
    }
    m_selected = nullptr;
    m_hint[0] = m_hint[1] = nullptr;
    Highlight();
    SetStatus(CardHelp::IsAllClear(m_grid) ? engine::Tr("Cleared!") : engine::Tr("A pair"));
}

void PushTileBoard::ShowHint() {
    const CardList pair = CardHelp::GetHintPair(m_grid, true);
    m_hint[0] = pair.size() >= 2 ? pair[0] : nullptr;
    m_hint[1] = pair.size() >= 2 ? pair[1] : nullptr;
    if (!m_hint[0]) SetStatus(engine::Tr("No pair to be had"));
    else if (m_hint[1]->SimulateDirection != DragDirection::None)
        SetStatus(engine::Tr("Push the lit tile to meet its partner"));
    else SetStatus(engine::Tr("These two face each other"));
    Highlight();
}

void PushTileBoard::Highlight() {
    for (int x = 0; x < m_grid.Width(); ++x)
        for (int y = 0; y < m_grid.Height(); ++y) {
            CardItemStructure* tile = m_grid.At(x, y);
            if (!tile || !tile->CardObj()) continue;
            const glm::vec4 colour = tile == m_selected ? PICKED : tile == m_hint[0] || tile == m_hint[1] ? HINTED : WHITE;
            tile->CardObj()->GetComponent<engine::Image>()->SetColor(colour);
        }
}

void PushTileBoard::SetStatus(const std::string& text) {
    m_statusText = text;
    if (m_status) m_status->SetText(text);
}

std::string PushTileBoard::Status() const { return m_statusText; }

}  // namespace pushtile
