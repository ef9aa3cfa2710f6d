/*
 * Turns a transform and lens settings into view and projection matrices, and converts points
 * between world, viewport and screen space. Conversions meet in viewport space: screen points are
 * first normalised by the camera's pixel rect, then scaled by the view's half-height and aspect,
 * then carried through the transform. Setters limit their input so this maths has usable divisors,
 * and loading goes through the same setters. Enabled cameras also register in one shared list,
 * from which the main camera and the draw order are taken.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Cameras that are enabled on active objects, in the order they were enabled. A camera leaves
// the list in OnDisable, which also runs when its object or the engine is torn down.
std::vector<Camera*>& EnabledCameras() {
    // The list holds plain pointers and owns nothing, so a camera must be taken out before it is
    // destroyed.
    static std::vector<Camera*> cameras;
    return cameras;
}

constexpr float MIN_CLIP_DISTANCE = 1e-4f;

}  // namespace

Camera* Camera::main() {
    // With several tagged cameras the one enabled first wins, because the list is scanned in
    // enable order.
    const auto& cameras = EnabledCameras();
    for (Camera* c : cameras)
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy: the shared list must stay in enable order, which main() and the tie-breaking
    // here both rely on.
    std::vector<Camera*> out = EnabledCameras();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->m_depth < b->m_depth; });
    return out;
}

// Removing a camera that is already gone from the list does nothing, so this is harmless after an
// earlier OnDisable.
Camera::~Camera() { OnDisable(); }

void Camera::OnEnable() {
    auto& cameras = EnabledCameras();
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() {
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

// At 0 degrees the tangent of the half angle is zero and the projection divides by it; towards 180
// it grows without bound.
void Camera::SetFieldOfView(float degrees) { m_fieldOfView = std::clamp(degrees, 0.01f, 179.0f); }

void Camera::SetOrthographicSize(float halfHeight) { m_orthographicSize = std::max(halfHeight, 1e-4f); }

void Camera::SetNearClipPlane(float distance) { m_nearClipPlane = std::max(distance, MIN_CLIP_DISTANCE); }

void Camera::SetFarClipPlane(float distance) { m_farClipPlane = std::max(distance, MIN_CLIP_DISTANCE * 2.0f); }

void Camera::SetRect(const glm::vec4& rect) {
    // A rect that hangs off the screen is cut to the part on it, as a window cuts a viewport.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The far edges are clamped separately from the origin, so x = -0.25 with width 0.5 becomes x
    // = 0 with width 0.25. A rect wholly off the screen ends with zero width or height.
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    m_rect = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

glm::vec4 Camera::pixelRect() const {
    // The screen size is read on each call, so the result follows a resize; it is not rounded to
    // whole pixels.
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {m_rect.x * w, m_rect.y * h, m_rect.z * w, m_rect.w * h};
}

float Camera::aspect() const {
    const glm::vec4 px = pixelRect();
    // An empty viewport draws nothing; keep the maths finite for whoever still asks.
    if (px.z <= 0.0f || px.w <= 0.0f) return 1.0f;
    return px.z / px.w;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform* t = transform();
    if (!t) return glm::mat4(1.0f);
    // Built from position and rotation alone, which is what keeps the transform's scale out of the
    // view.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    // The flip comes after the inverse, in camera space: a point 5 units ahead has z = +5 there
    // and leaves with z = -5, as GL expects.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    // Near and far are reconciled here, not in their setters, so they can be set in either order;
    // a far plane at or below near is moved just past it.
    const float far = std::max(m_farClipPlane, m_nearClipPlane + MIN_CLIP_DISTANCE);
    if (m_orthographic) {
        const float halfWidth = m_orthographicSize * aspect();
        return glm::ortho(-halfWidth, halfWidth, -m_orthographicSize, m_orthographicSize, m_nearClipPlane, far);
    }
    return glm::perspective(glm::radians(m_fieldOfView), aspect(), m_nearClipPlane, far);
}

glm::vec3 Camera::WorldToCamera(const glm::vec3& world) const {
    const Transform* t = transform();
    if (!t) return world;
    return glm::inverse(t->rotation()) * (world - t->position());
}

glm::vec3 Camera::CameraToWorld(const glm::vec3& local) const {
    const Transform* t = transform();
    if (!t) return local;
    return t->position() + t->rotation() * local;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 c = WorldToCamera(world);
    if (m_orthographic) {
        const float halfHeight = m_orthographicSize, halfWidth = halfHeight * aspect();
        // With half-height 5 and aspect 2 the half-width is 10, so c.x = 5 gives 5 / 10 * 0.5 +
        // 0.5 = 0.75.
        return {c.x / halfWidth * 0.5f + 0.5f, c.y / halfHeight * 0.5f + 0.5f, c.z};
    }
    const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    // A point in the camera's own plane has no projection; push it to "very far off screen".
    const float z = std::fabs(c.z) > 1e-7f ? c.z : 1e-7f;
    // The visible half-height at distance z is z * tanHalf: about 5.77 at z = 10 with a 60 degree
    // field, so c.y = 5.77 lands on the top edge, 1.0. The z returned is the true distance, not
    // the substitute used for dividing.
    return {c.x / (z * tanHalf * aspect()) * 0.5f + 0.5f, c.y / (z * tanHalf) * 0.5f + 0.5f, c.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    if (m_orthographic) {
        const float halfHeight = m_orthographicSize, halfWidth = halfHeight * aspect();
        return CameraToWorld({nx * halfWidth, ny * halfHeight, v.z});
    }
    const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    // Inverse of the perspective branch above. The offsets scale with v.z, so at distance 0 every
    // viewport point collapses onto the camera's position.
    return CameraToWorld({nx * tanHalf * aspect() * v.z, ny * tanHalf * v.z, v.z});
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& p) const {
    const glm::vec4 px = pixelRect();
    // An empty viewport divides by 1 instead of 0, which keeps the result finite.
    const float w = px.z > 0.0f ? px.z : 1.0f, h = px.w > 0.0f ? px.w : 1.0f;
    return {(p.x - px.x) / w, (p.y - px.y) / h, p.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    const glm::vec4 px = pixelRect();
    return {px.x + v.x * px.z, px.y + v.y * px.w, v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& p) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, m_nearClipPlane});
    // Orthographic rays are parallel: only the origin changes with the viewport point, while the
    // direction stays the camera's forward.
    if (m_orthographic) return Ray(nearPoint, transform() ? transform()->forward() : glm::vec3(0, 0, 1));
    // Through the eye: the direction does not depend on the near plane's distance.
    return Ray(nearPoint, ViewportToWorldPoint({viewport, 1.0f}) - CameraToWorld(glm::vec3(0.0f)));
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixels) const {
    // The zero distance is only a filler, since just x and y are passed on.
    const glm::vec3 v = ScreenToViewportPoint({pixels, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

void Camera::Deserialize(const PropertyReader& reader) {
    // Each read offers the current value as its fallback, and the setters apply their limits to
    // loaded values too.
    SetOrthographic(reader.GetBool("orthographic", m_orthographic));
    SetFieldOfView(reader.GetFloat("fieldOfView", m_fieldOfView));
    SetOrthographicSize(reader.GetFloat("orthographicSize", m_orthographicSize));
    SetNearClipPlane(reader.GetFloat("nearClipPlane", m_nearClipPlane));
    SetFarClipPlane(reader.GetFloat("farClipPlane", m_farClipPlane));
    SetBackgroundColor(reader.GetColor("backgroundColor", m_backgroundColor));
    SetDepth(reader.GetFloat("depth", m_depth));
    SetRect(reader.GetVec4("rect", m_rect));
    SetKeepsPicture(reader.GetBool("keepPicture", m_keepsPicture));
    // An unknown name is logged and leaves the earlier clear mode in place.
    if (reader.Has("clearFlags")) {
        const std::string flags = reader.GetString("clearFlags");
        if (flags == "SolidColor")
            m_clearFlags = CameraClearFlags::SolidColor;
        else if (flags == "Depth")
            m_clearFlags = CameraClearFlags::Depth;
        else if (flags == "Nothing")
            m_clearFlags = CameraClearFlags::Nothing;
        else
            Log::Warning(reader.Context() + ": unknown camera clearFlags \"" + flags + "\"");
    }
}

}  // namespace engine
