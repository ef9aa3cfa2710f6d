#pragma once

#include <array>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace editor {

// One clickable cell of a layer grid. A click places a block on its cell when it is free and
// removes the block when it holds one, telling the editor over the event bus; the editor then
// adds or removes the 3D block and the frames around it.
class Frame final : public engine::Component {
public:
    // The mark shown on a frame whose cell holds a block.
    static constexpr const char* MAPPING_PATH = "Prefabs/TestCard3D/Mapping";

    void SetPos(const std::array<int, 3>& cell) { iPosition = cell; }
    const std::array<int, 3>& GetPos() const { return iPosition; }
    void SetCurChildObj(engine::GameObject* mark) { curChildObj = mark; }
    engine::GameObject* CurChildObj() const { return curChildObj.Get(); }
    // A frame holds a block while it shows a mark.
    bool HoldsBlock() const;

    // What a press on the frame's button does.
    void OnClick();

    std::string TypeName() const override { return "Frame"; }

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    std::array<int, 3> iPosition{0, 0, 0};
    engine::Ref<engine::GameObject> curChildObj;
};

}  // namespace editor
