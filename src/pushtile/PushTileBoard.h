#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "pushtile/CardGrid.h"
#include "pushtile/DragDirection.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace pushtile {

// A small board of the push-tile rules (cubepairs --pushtile): a dealt layout, tiles pushed by
// dragging them along their row or column, pairs taken by tapping two tiles that face each
// other, a hint and a fresh deal. It reads the pointer itself, as a player's finger would move.
class PushTileBoard final : public engine::Component {
public:
    std::string TypeName() const override { return "PushTileBoard"; }

    // The board on a canvas of its own in the active scene.
    static PushTileBoard* Build(std::uint32_t seed, int width, int height);

    void Deal(std::uint32_t seed);
    const CardGrid& Grid() const { return m_grid; }
    // Where the centre of a cell is on the screen, in the pointer's coordinates.
    glm::vec2 CellOnScreen(int x, int y) const;
    // The tiles the last hint picked (tile, partner), null when none.
    const CardItemStructure* HintTile() const { return m_hint[0]; }
    const CardItemStructure* HintPartner() const { return m_hint[1]; }
    const CardItemStructure* Selected() const { return m_selected; }
    std::string Status() const;
    void ShowHint();

    void Update() override;

private:
    void Layout();
    void PointerDown(glm::vec2 local);
    void PointerDrag(glm::vec2 local);
    void PointerUp();
    void Tapped(CardItemStructure* tile);
    // The tiles a push of `tile` in `dir` carries, the tile first.
    std::vector<CardItemStructure*> PushedRun(CardItemStructure* tile, DragDirection dir) const;
    void Highlight();
    void SetStatus(const std::string& text);
    glm::vec2 Home(int x, int y) const;

    int m_width = 0;
    int m_height = 0;
    std::uint32_t m_seed = 1;
    float m_cellW = 48.0f;
    float m_cellH = 64.0f;
    CardGrid m_grid;
    engine::GameObject* m_board = nullptr;
    engine::GameObject* m_template = nullptr;
    engine::Text* m_status = nullptr;
    std::string m_statusText;
    CardItemStructure* m_selected = nullptr;
    CardItemStructure* m_hint[2] = {nullptr, nullptr};
    // The drag in progress.
    CardItemStructure* m_pressed = nullptr;
    glm::vec2 m_pressAt{0.0f};
    DragDirection m_dragDir = DragDirection::None;
    float m_dragBy = 0.0f;
    std::vector<CardItemStructure*> m_run;
};

}  // namespace pushtile
