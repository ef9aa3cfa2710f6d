/*
 * Keeps local position, rotation and scale as the source of truth and derives world values by
 * walking up the parents. The world matrix is cached: a local setter marks the subtree dirty, and
 * the next read recomputes what it needs. World-space setters convert their value to local space
 * and go through the local setters, which keep the change counts and dirty flags right. The tree
 * itself belongs to GameObject, to which the hierarchy calls forward.
 */
#include "engine/scene/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// fmod keeps the sign of its input, so a negative remainder is shifted up one turn: -90 becomes
// 270, and 450 becomes 90.
float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    // Values a hair under 360 read as 0, as a designer expects from a quarter turn times four.
    if (w >= 359.9995f) w = 0.0f;
    return w;
}

}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y. QuatToEuler's formulas hold for this
    // order only, so the two must change together.
    return qy * qx * qz;
}

// The angles may differ from those set while meaning the same rotation, since asin keeps x within
// 90 degrees of zero before wrapping: (100, 0, 0) reads back as about (80, 180, 180), and x = -30
// as 330.
glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; row 1 column 2 of R is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm matrices are indexed column first.
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sx = -at(1, 2);
    float x, y, z;
    // Past about 89.2 degrees of tilt cos(x) is nearly 0, and so are both arguments of each atan2
    // here, leaving y and z to rounding noise.
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: y and z turn about the same axis, so put it all in y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::MarkDirty() {
    // Stopping here relies on no clean transform sitting below a dirty one. localToWorldMatrix
    // keeps that true by refreshing the parents before it clears its own flag.
    if (m_worldDirty) return;
    m_worldDirty = true;
    if (GameObject* go = gameObject())
        for (int i = 0; i < go->childCount(); ++i) go->GetChild(i)->transform()->MarkDirty();
}

// The counts rise on each setter call, even when the value is unchanged. A change to a grandchild
// adds one to its own count, one to the shared count and one to m_changesBelow of both ancestors.
void Transform::NoteOwnChange() {
    ++m_changeCount;
    ++s_changesAnywhere;
    for (Transform* p = parent(); p; p = p->parent()) ++p->m_changesBelow;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    NoteOwnChange();
    // Clearing the flag gets MarkDirty past its early return, so the direct children are visited
    // even if this transform was already dirty. The other local setters do the same.
    m_worldDirty = false;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Kept at unit length, because the matrix conversion would otherwise bring scale into the
    // rotation.
    m_localRotation = glm::normalize(q);
    NoteOwnChange();
    m_worldDirty = false;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    NoteOwnChange();
    m_worldDirty = false;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(m_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

// Scale acts first, then rotation, then translation. With scale 2, a 90 degree turn about z and
// position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and finally (5, 2, 0).
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (m_worldDirty) {
        Transform* p = parent();
        // The recursive call refreshes dirty ancestors on the way, and clean ones return their
        // cached matrix.
        m_world = p ? p->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
        m_worldDirty = false;
    }
    return m_world;
}

// Inverted anew on each call, and meaningful only while no scale on the way up to the root has a
// zero axis.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
    Transform* p = parent();
    // Multiplies rotations alone instead of extracting one from the world matrix, so scale cannot
    // distort the result.
    return p ? p->rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    Transform* p = parent();
    // Solves parent rotation * local = q for the local part.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

// A per-axis product that ignores rotation between levels. Under a parent scaled (2, 1, 1), a
// child turned 90 degrees about z still reports (2, 1, 1), although its x axis lies along the
// parent's unscaled y.
glm::vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * m_localScale : m_localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
}
// Directions are only rotated and keep their length. TransformVector also applies scale, and its w
// of 0 leaves translation out: at scale 2 without rotation, (1, 0, 0) stays as a direction but
// becomes (2, 0, 0) as a vector.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const { return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0)); }
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(v, 0));
}
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    // A zero axis cannot be normalized and would put NaN into the rotation.
    if (glm::length(axis) == 0.0f) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(m_localRotation * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat turn = EulerToQuat(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(m_localRotation * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) == 0.0f) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the pivot: around the origin, 90 degrees about z takes (1, 0, 0) to
    // (0, 1, 0). The next line turns the object by the same amount, so it keeps facing the pivot
    // the same way.
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 right = glm::cross(worldUp, dir);
    // Looking along worldUp makes the cross product vanish, so x stands in. With worldUp (0, 1, 0)
    // and a target straight above, up becomes (0, 0, -1).
    if (glm::length(right) < 1e-6f) right = glm::vec3(1, 0, 0);
    right = glm::normalize(right);
    const glm::vec3 up = glm::cross(dir, right);
    SetRotation(glm::quat_cast(glm::mat3(right, up, dir)));
}

Transform* Transform::parent() const {
    GameObject* go = gameObject();
    return go && go->parent() ? go->parent()->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (GameObject* go = gameObject()) go->SetParent(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return gameObject() ? gameObject()->childCount() : 0; }

Transform* Transform::GetChild(int index) const {
    GameObject* child = gameObject() ? gameObject()->GetChild(index) : nullptr;
    return child ? child->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = gameObject() ? gameObject()->FindChild(path) : nullptr;
    return found ? found->transform() : nullptr;
}

int Transform::GetSiblingIndex() const { return gameObject() ? gameObject()->GetSiblingIndex() : -1; }
void Transform::SetSiblingIndex(int index) {
    if (gameObject()) gameObject()->SetSiblingIndex(index);
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
// An index far above a real child count, standing for the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Keys that are absent leave the current value alone; rotation is read as Euler angles in degrees.
void Transform::Deserialize(const PropertyReader& reader) {
    if (reader.Has("position")) SetLocalPosition(reader.GetVec3("position"));
    if (reader.Has("rotation")) SetLocalEulerAngles(reader.GetVec3("rotation"));
    if (reader.Has("scale")) SetLocalScale(reader.GetVec3("scale", glm::vec3(1.0f)));
}

}  // namespace engine
