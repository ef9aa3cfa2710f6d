#include "editor/Checkerboard.h"

#include "editor/Frame.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/res/SimpleResMgr.h"

namespace editor {
namespace {

// Under a cell: a block stands on the layer above (warm), below (cool), or both.
constexpr glm::vec4 SHADE_ABOVE{0.93f, 0.55f, 0.22f, 0.75f};
constexpr glm::vec4 SHADE_BELOW{0.30f, 0.55f, 0.90f, 0.75f};
constexpr glm::vec4 SHADE_BOTH{0.62f, 0.40f, 0.75f, 0.75f};

}  // namespace

void Checkerboard::Awake() {
    if (engine::RectTransform* rect = engine::RectTransform::Of(gameObject())) {
        boardWidth = rect->size().x;
        boardHeight = rect->size().y;
    }
}

void Checkerboard::CreateFrame() {
    if (m_built) return;
    m_built = true;
    Vudura::SimpleResMgr& res = Vudura::SimpleResMgr::Ins();
    for (int x = 0; x < iRow; ++x) {
        for (int y = 0; y < iCol; ++y) {
            engine::GameObject* object =
                res.Instantiation(FRAME_PATH, gameObject(), "Frame_" + std::to_string(x) + "_" + std::to_string(y));
            if (!object) return;
            object->transform()->SetLocalPosition(
                {boardHeight / iRow * (float(x) + 0.5f), boardWidth / iCol * (float(y) + 0.5f), 0.0f});
            Frame* frame = object->AddComponent<Frame>();
            frame->SetPos({x, y, iLayerCount});
            m_frames[Index(x, y)] = frame;
            curFrameObj = object;
        }
    }
}

Frame* Checkerboard::FrameAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= iRow || y >= iCol) return nullptr;
    return m_frames[Index(x, y)].Get();
}

bool Checkerboard::HasFrame(int x, int y) const {
    Frame* frame = FrameAt(x, y);
    return frame && frame->gameObject()->activeSelf();
}

void Checkerboard::SetFrameShown(int x, int y, bool shown) {
    if (Frame* frame = FrameAt(x, y)) frame->gameObject()->SetActive(shown);
}

void Checkerboard::SetShade(int x, int y, Shade shade) {
    if (x < 0 || y < 0 || x >= iRow || y >= iCol) return;
    const int i = Index(x, y);
    m_shade[i] = shade;
    engine::GameObject* object = m_shadeObjects[i].Get();
    if (shade == Shade::None) {
        if (object) object->SetActive(false);
        return;
    }
    if (!object) {
        object = engine::GameObject::Create("Shade_" + std::to_string(x) + "_" + std::to_string(y), gameObject());
        engine::RectTransform* rect = engine::RectTransform::Require(object);
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetSizeDelta({boardHeight / iRow - 2.0f, boardWidth / iCol - 2.0f});
        object->transform()->SetLocalPosition(
            {boardHeight / iRow * (float(x) + 0.5f), boardWidth / iCol * (float(y) + 0.5f), 0.0f});
        auto* image = object->AddComponent<engine::Image>();
        image->SetRaycastTarget(false);
        m_shadeObjects[i] = object;
    }
    object->SetActive(true);
    if (auto* image = object->GetComponent<engine::Image>())
        image->SetColor(shade == Shade::Above ? SHADE_ABOVE : shade == Shade::Below ? SHADE_BELOW : SHADE_BOTH);
}

}  // namespace editor
