/*
 * Gives interface elements their colour and ties them to their RectTransform, attaching on enable
 * and detaching on disable. A cross-fade stores only its end points and start time; the tint is
 * worked out whenever it is asked for, so no per-frame update is needed.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/res/PropertyReader.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

float Now(bool unscaled) { return unscaled ? Time::unscaledTime() : Time::time(); }

}  // namespace

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

void Graphic::CrossFadeColor(glm::vec4 target, float duration, bool ignoreTimeScale) {
    // Must come first, as it reads the old fade's fields. Interrupting a fade from 1 to 0.5
    // halfway starts the new one at 0.75, without a jump.
    m_tintFrom = tintColor();
    m_tintTo = target;
    m_tintUnscaled = ignoreTimeScale;
    m_tintStart = Now(ignoreTimeScale);
    m_tintDuration = std::max(duration, 0.0f);
}

glm::vec4 Graphic::tintColor() const {
    // No duration means the target applies at once, and the division below never sees zero.
    if (m_tintDuration <= 0.0f) return m_tintTo;
    const float t = std::clamp((Now(m_tintUnscaled) - m_tintStart) / m_tintDuration, 0.0f, 1.0f);
    return m_tintFrom + (m_tintTo - m_tintFrom) * t;
}

glm::vec4 Graphic::DrawColor(float groupAlpha) const {
    glm::vec4 c = m_color * tintColor();
    c.a *= groupAlpha;
    return c;
}

bool Graphic::IsRaycastLocationValid(glm::vec2) const { return true; }

void Graphic::Awake() { RectTransform::Require(gameObject()); }

void Graphic::OnEnable() { RectTransform::Require(gameObject())->Attach(this); }

void Graphic::OnDisable() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) rt->Detach(this);
}

void Graphic::Deserialize(const PropertyReader& reader) {
    m_color = reader.GetColor("color", m_color);
    m_raycastTarget = reader.GetBool("raycastTarget", m_raycastTarget);
}

}  // namespace engine
