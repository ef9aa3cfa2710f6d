#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::uitest {

// Puts the screen size back after a test that changed it.
class ScopedScreen {
public:
    ScopedScreen(int width, int height) : m_width(Screen::width()), m_height(Screen::height()) {
        Screen::Set(width, height);
    }
    ~ScopedScreen() { Screen::Set(m_width, m_height); }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
    int m_width, m_height;
};

struct Placement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
};

constexpr float DT = 1.0f / 60.0f;

// A fixed-size box centred on its parent's centre, offset by `centre`.
inline Placement Box(glm::vec2 centre, glm::vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size}; }
// Stretched over the whole parent.
inline Placement Fill() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }
// On the 1080 x 1920 reference screen: the pixel at this offset from the centre.
inline glm::vec2 At(float dx, float dy) { return {540 + dx, 960 + dy}; }

// A canvas scaled for the 1080 x 1920 reference.
inline Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, float match = 0.0f) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(match);
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

inline RectTransform* Place(GameObject* go, const Placement& p) {
    RectTransform* rt = RectTransform::Require(go);
    rt->SetAnchors(p.anchorMin, p.anchorMax);
    rt->SetPivot(p.pivot);
    rt->SetSizeDelta(p.sizeDelta);
    rt->SetAnchoredPosition(p.anchoredPosition);
    return rt;
}

inline GameObject* MakeElement(const std::string& name, GameObject* parent, const Placement& p) {
    GameObject* go = GameObject::Create(name, parent);
    Place(go, p);
    return go;
}

// An element with a plain white image, which takes the pointer.
inline Image* MakeImage(const std::string& name, GameObject* parent, const Placement& p) {
    GameObject* go = MakeElement(name, parent, p);
    return go->AddComponent<Image>();
}

}  // namespace engine::uitest
