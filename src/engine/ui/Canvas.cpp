/*
 * Ties a canvas to the event system and the 2D renderer, and works out its size and scale on the
 * current screen. Enabling it attaches it to its RectTransform and registers it if it is a layer
 * of its own; the drawer added by RegisterDrawer then lays out a fresh frame and paints it on each
 * call. Scale comes from the outermost canvas, while a nested canvas gets its size and matrix from
 * its RectTransform.
 */
#include "engine/ui/Canvas.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render2d/Renderer2D.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::atomic<std::uint64_t> g_nextSerial{1};

glm::vec2 ScreenSize() { return {float(Screen::width()), float(Screen::height())}; }

}  // namespace

Canvas::Canvas() : m_serial(g_nextSerial++) {}

Canvas::~Canvas() { UnregisterDrawer(); }

void Canvas::SetSortingOrder(int order) {
    if (order == m_sortingOrder) return;
    m_sortingOrder = order;
    // Without registration the number is only stored; RegisterDrawer reads it when a drawer is
    // made.
    if (!m_registered) return;
    if (Engine* e = Engine::Current())
        if (EventSystem* events = e->FindService<EventSystem>()) events->CanvasOrderChanged();
}

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, so a canvas without a game object counts as a root.
    for (GameObject* p = gameObject() ? gameObject()->parent() : nullptr; p; p = p->parent())
        if (const RectTransform* rt = RectTransform::Of(p); rt && rt->ownCanvas()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* found = this;
    // No early exit: each canvas found higher up replaces the last, which leaves the outermost.
    for (GameObject* p = gameObject() ? gameObject()->parent() : nullptr; p; p = p->parent())
        if (const RectTransform* rt = RectTransform::Of(p); rt && rt->ownCanvas()) found = rt->ownCanvas();
    return const_cast<Canvas*>(found);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    const float factor = scaler->ComputeScaleFactor(ScreenSize());
    // size() divides by this, so a zero or negative factor must not get through.
    return factor > 0.0f ? factor : 1.0f;
}

glm::vec2 Canvas::size() const {
    if (!isRootCanvas()) {
        const RectTransform* rt = RectTransform::Of(gameObject());
        return rt ? rt->rect().size() : glm::vec2(0.0f);
    }
    return ScreenSize() / scaleFactor();
}

glm::mat3 Canvas::ToScreenMatrix() const {
    if (!isRootCanvas()) {
        const RectTransform* rt = RectTransform::Of(gameObject());
        return rt ? rt->LocalToScreenMatrix() : glm::mat3(1.0f);
    }
    const float s = scaleFactor();
    const glm::vec2 screen = ScreenSize();
    glm::mat3 m(1.0f);
    m[0][0] = s;
    m[1][1] = s;
    // Column 2 is the translation. At 1920x1080 and scale 1.5, the unit point (640, 360) lands on
    // (1920, 1080).
    m[2] = glm::vec3(screen * 0.5f, 1.0f);
    return m;
}

void Canvas::UpdateLayout() { m_frame.Build(*this, ScreenSize()); }

void Canvas::Draw(Painter2D& painter) {
    UpdateLayout();
    m_frame.Draw(painter);
}

void Canvas::RegisterDrawer() {
    // Removing the old drawer first lets a repeated call replace it, with the current order,
    // instead of adding a second.
    UnregisterDrawer();
    if (Renderer2D* renderer = Renderer2D::Current())
        m_drawerId = renderer->AddDrawer(m_sortingOrder, [this](Painter2D& painter) { Draw(painter); });
}

void Canvas::UnregisterDrawer() {
    if (!m_drawerId) return;
    // Found, not made: at engine shutdown the 2D layer may already be gone.
    if (Engine* e = Engine::Current())
        if (Renderer2D* renderer = e->FindService<Renderer2D>()) renderer->RemoveDrawer(m_drawerId);
    m_drawerId = 0;
}

void Canvas::Awake() { RectTransform::Require(gameObject()); }

void Canvas::Register() {
    if (m_registered || !drawsAsLayer()) return;
    if (EventSystem* events = EventSystem::current()) {
        m_registered = true;
        events->RegisterCanvas(this);
    }
}

void Canvas::Unregister() {
    UnregisterDrawer();
    if (!m_registered) return;
    m_registered = false;
    if (Engine* e = Engine::Current())
        if (EventSystem* events = e->FindService<EventSystem>()) events->UnregisterCanvas(this);
}

void Canvas::SetOverrideSorting(bool override) {
    if (override == m_overrideSorting) return;
    m_overrideSorting = override;
    if (!isActiveAndEnabled()) return;
    // drawsAsLayer() has just changed for a nested canvas, so registration is redone; a disabled
    // one waits for OnEnable.
    Unregister();
    Register();
}

void Canvas::OnEnable() {
    RectTransform::Require(gameObject())->Attach(this);
    Register();
}

void Canvas::OnDisable() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) rt->Detach(this);
    Unregister();
}

void Canvas::Deserialize(const PropertyReader& reader) {
    SetSortingOrder(reader.GetInt("sortingOrder", m_sortingOrder));
    SetOverrideSorting(reader.GetBool("overrideSorting", m_overrideSorting));
}

}  // namespace engine
