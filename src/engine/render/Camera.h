#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

// A view into the scene. The camera looks along its transform's forward (+z local) with its up
// along +y local; its own scale is ignored. Screen points are pixels with the origin at the
// bottom-left of the drawable area (engine::Screen), y up; viewport points are the same but
// normalised to the camera's rect (0..1 over the part of the screen the camera draws into).
// A screen or viewport point's z is the distance in front of the camera, along forward.
class Camera final : public Component {
public:
    enum class CameraClearFlags {
        SolidColor,  // clear colour and depth to backgroundColor
        Depth,       // keep the colour of cameras drawn before, clear depth only
        Nothing,     // draw over whatever is there
    };

    // The enabled camera on an object tagged "MainCamera", else the first enabled camera; null
    // when no camera is enabled.
    static Camera* main();
    // Enabled cameras in draw order: ascending depth, ties in the order they were enabled.
    static std::vector<Camera*> allCameras();

    Camera() = default;
    ~Camera() override;

    bool orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    // Vertical field of view in degrees (perspective).
    float fieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    // Half the view's height in world units (orthographic).
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float halfHeight);
    float nearClipPlane() const { return m_nearClipPlane; }
    void SetNearClipPlane(float distance);
    float farClipPlane() const { return m_farClipPlane; }
    void SetFarClipPlane(float distance);

    glm::vec4 backgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const glm::vec4& rgba) { m_backgroundColor = rgba; }
    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    // Cameras with a lower depth draw first.
    float depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }

    // A camera that keeps its picture draws the scene into a texture of its own and draws it
    // again only when what it shows changed (its view or viewport, what it sees, or how those
    // look); other frames copy the kept picture onto the screen. While what it shows changes
    // frame after frame (a drag) it draws straight onto the screen. Meant for views that stand
    // still most of the time beside a busy 2D layer. On a multisampled window it draws as any
    // camera does, and so does one that does not clear to its colour (its picture would hold
    // what cameras before it drew). Cameras drawn after it find no depth of its scene there.
    bool keepsPicture() const { return m_keepsPicture; }
    void SetKeepsPicture(bool keep) { m_keepsPicture = keep; }
    // The next frame draws the scene again even if nothing the renderer watches changed (a
    // picture's pixels rewritten in place).
    void Invalidate() { ++m_invalidations; }
    std::uint64_t invalidations() const { return m_invalidations; }

    // Normalised viewport (x, y, width, height) on the screen, bottom-left origin; clamped to
    // the screen. The default covers the whole screen.
    glm::vec4 rect() const { return m_rect; }
    void SetRect(const glm::vec4& rect);
    // The same in pixels of the current screen: (x, y, width, height), what glViewport takes.
    glm::vec4 pixelRect() const;
    // Width over height of the camera's part of the screen.
    float aspect() const;

    // GL conventions: the view matrix maps the camera's forward to -z, the projection maps the
    // view frustum to clip space with depth -1..1. Both together mirror the world (the camera
    // looks along +z with +x to its right), so triangles wound counter-clockwise as seen from
    // the front come out clockwise on screen.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // A ray from the near plane through the point, in world space.
    Ray ScreenPointToRay(const glm::vec2& pixels) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    // (x px, y px, distance along forward); a point behind the camera has a negative z, and its
    // x and y are then meaningless.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& pixelsAndDistance) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportAndDistance) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& pixels) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

    std::string TypeName() const override { return "Camera"; }
    // Fields: "orthographic", "fieldOfView", "orthographicSize", "nearClipPlane",
    // "farClipPlane", "backgroundColor", "clearFlags" ("SolidColor", "Depth", "Nothing"),
    // "depth", "rect" ([x, y, width, height]), "keepPicture".
    void Deserialize(const PropertyReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    // Camera space: x right, y up, z forward, in world units.
    glm::vec3 WorldToCamera(const glm::vec3& world) const;
    glm::vec3 CameraToWorld(const glm::vec3& local) const;

    bool m_orthographic = false;
    float m_fieldOfView = 60.0f;
    float m_orthographicSize = 5.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    glm::vec4 m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
    float m_depth = 0.0f;
    glm::vec4 m_rect{0.0f, 0.0f, 1.0f, 1.0f};
    bool m_keepsPicture = false;
    std::uint64_t m_invalidations = 0;
};

}  // namespace engine
