#pragma once

#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/core/ShapeSizeConstants.h"

namespace engine {
class GameObject;
}

namespace editor {

class Frame;

// One layer's 16 x 16 grid of frames ("Prefabs/TestCard3D/CheckerBoard"). The grid builds its
// frames on its first frame. A frame taken away next to a block is hidden rather than destroyed
// and shown again when it comes back, so a click never builds or frees scene objects.
class Checkerboard final : public engine::Component {
public:
    static constexpr int iRow = game::ShapeSizeConstants::EDITOR_ROW_SIZE;
    static constexpr int iCol = game::ShapeSizeConstants::EDITOR_COL_SIZE;
    static constexpr const char* FRAME_PATH = "Prefabs/TestCard3D/Frame";

    // What a cell of this layer shows beneath it when a block stands on the layer above or below.
    enum class Shade { None, Above, Below, Both };

    void SetLayerCount(int layer) { iLayerCount = layer; }
    int LayerCount() const { return iLayerCount; }
    // Builds the frames (once; later calls do nothing).
    void CreateFrame();
    bool Built() const { return m_built; }

    // The frame of cell (x, y) of this layer, shown or hidden; null before the grid is built.
    Frame* FrameAt(int x, int y) const;
    // Whether the frame is there to click.
    bool HasFrame(int x, int y) const;
    void SetFrameShown(int x, int y, bool shown);
    void SetShade(int x, int y, Shade shade);
    Shade GetShade(int x, int y) const { return m_shade[Index(x, y)]; }

    float BoardWidth() const { return boardWidth; }
    float BoardHeight() const { return boardHeight; }

    std::string TypeName() const override { return "Checkerboard"; }

protected:
    void Awake() override;
    void Start() override { CreateFrame(); }
    bool WantsUpdate() const override { return false; }

private:
    static int Index(int x, int y) { return x * iCol + y; }

    int iLayerCount = 0;
    float boardWidth = 0.0f;
    float boardHeight = 0.0f;
    // Made with the grid, as the tool always has; nothing reads it.
    std::array<std::array<int, iCol>, iRow> m_iCheckerboard{};
    engine::Ref<engine::GameObject> curFrameObj;
    std::array<engine::Ref<Frame>, iRow * iCol> m_frames{};
    std::array<engine::Ref<engine::GameObject>, iRow * iCol> m_shadeObjects{};
    std::array<Shade, iRow * iCol> m_shade{};
    bool m_built = false;
};

}  // namespace editor
