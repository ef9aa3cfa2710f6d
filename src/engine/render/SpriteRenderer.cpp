/*
 * Keeps a process-wide list of the enabled sprite renderers and works out the quad each one
 * covers. OnEnable and OnDisable maintain the list, with each renderer remembering its own index
 * in it. Bounds come from the local rectangle, which depends on the sprite's size, pivot and
 * pixels per unit.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Log.h"
#include "engine/res/PropertyReader.h"
#include "engine/res/Resources.h"
#include "engine/res/Sprite.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

std::vector<SpriteRenderer*>& EnabledList() {
    static std::vector<SpriteRenderer*> list;
    return list;
}

}  // namespace

// Leaves the list even if still enabled, so no dangling pointer stays there; does nothing once
// disabled.
SpriteRenderer::~SpriteRenderer() { OnDisable(); }

const std::vector<SpriteRenderer*>& SpriteRenderer::enabledRenderers() { return EnabledList(); }

void SpriteRenderer::OnEnable() {
    if (m_listIndex != SIZE_MAX) return;
    auto& list = EnabledList();
    m_listIndex = list.size();
    list.push_back(this);
}

void SpriteRenderer::OnDisable() {
    if (m_listIndex == SIZE_MAX) return;
    auto& list = EnabledList();
    // The last entry moves into the freed place, so removal needs no search but changes the list's
    // order. The index is reset last because this renderer may itself be the last entry.
    SpriteRenderer* last = list.back();
    list[m_listIndex] = last;
    last->m_listIndex = m_listIndex;
    list.pop_back();
    m_listIndex = SIZE_MAX;
}

glm::vec4 SpriteRenderer::LocalRect() const {
    if (!m_sprite || m_sprite->pixelsPerUnit() <= 0.0f) return glm::vec4(0.0f);
    const glm::vec4 rect = m_sprite->rect();
    const float w = rect.z / m_sprite->pixelsPerUnit(), h = rect.w / m_sprite->pixelsPerUnit();
    // The pivot is measured from the picture's top-left; local y runs up.
    const glm::vec2 pivot = m_sprite->pivot();
    // For example, 200 x 100 pixels at 100 per unit with pivot (0.5, 0.25) gives (-1, -0.75, 1,
    // 0.25).
    return {-pivot.x * w, -(1.0f - pivot.y) * h, (1.0f - pivot.x) * w, pivot.y * h};
}

Bounds SpriteRenderer::bounds() const {
    const Transform* t = transform();
    if (!t) return {};
    const glm::vec4 r = LocalRect();
    const Bounds local = Bounds::FromMinMax({r.x, r.y, 0.0f}, {r.z, r.w, 0.0f});
    return local.Transformed(t->localToWorldMatrix());
}

void SpriteRenderer::Deserialize(const PropertyReader& reader) {
    // Without the field the current sprite stays; a failed load clears it.
    if (reader.Has("sprite")) {
        const std::string path = reader.GetString("sprite");
        Resources* resources = Resources::Current();
        m_sprite = resources ? resources->Load<Sprite>(path) : nullptr;
        if (!m_sprite) Log::Warning(reader.Context() + ": sprite \"" + path + "\" is missing");
    }
    m_color = reader.GetColor("color", m_color);
    m_sortingOrder = reader.GetInt("sortingOrder", m_sortingOrder);
    m_flipX = reader.GetBool("flipX", m_flipX);
    m_flipY = reader.GetBool("flipY", m_flipY);
}

}  // namespace engine
