#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

// A box of picture cubes to turn and pick: what the window shows until the game's screens
// exist, and a known scene for the screenshot test. A drag turns the board and it keeps turning
// a little after release; a tap lights the cube under the pointer with the selection glow; a
// second tap on the same picture sends both cubes falling.
class DemoBoard final : public engine::Component {
public:
    static constexpr int COLUMNS = 4;
    static constexpr int ROWS = 4;
    static constexpr int LAYERS = 2;
    // Distance from the camera to the board's centre.
    static constexpr float CAMERA_DISTANCE = 16.0f;

    // Builds the camera and the board in the active scene; returns the board.
    static DemoBoard* Build();

    struct Block {
        engine::Transform* transform = nullptr;
        engine::MeshRenderer* renderer = nullptr;
        int picture = 0;
        bool removed = false;
    };
    const std::vector<Block>& blocks() const { return m_blocks; }
    // The block picked by the last tap, or -1.
    int selected() const { return m_selected; }

    std::string TypeName() const override { return "DemoBoard"; }

protected:
    void Start() override;
    void Update() override;

private:
    void Lay();
    void Tap(const glm::vec2& pixels);
    void Select(int index);
    void Deselect();
    void Remove(int index);
    int BlockAt(const glm::vec2& pixels) const;

    std::vector<Block> m_blocks;
    std::vector<std::shared_ptr<engine::Material>> m_pictures;
    int m_selected = -1;
    glm::vec2 m_pressAt{0.0f};
    bool m_dragging = false;
    glm::vec2 m_spin{0.0f};  // degrees per second about the screen's up and right axes
};

}  // namespace game
