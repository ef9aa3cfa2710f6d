#pragma once

#include <glm/glm.hpp>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a scene object relative to its parent. Angles in the API are
// degrees; Euler angles apply Z, then X, then Y, so a designer's "tilt then turn" reads as typed.
class Transform final : public Component {
public:
    glm::vec3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat localRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 localScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale, ignoring any skew a rotated parent with non-uniform scale introduces.
    glm::vec3 lossyScale() const;

    const glm::mat4& localToWorldMatrix() const;
    // Counts changes of this transform's own place under its parent (position, rotation, scale,
    // a new parent); a parent moving does not count. Caches of relative placement compare it.
    uint32_t changeCount() const { return m_changeCount; }
    // Counts every such change on any transform: unchanged means nothing anywhere has moved.
    static uint64_t ChangesAnywhere() { return s_changesAnywhere; }
    // Counts such changes of the transforms under this one (leaving or joining it included):
    // unchanged means everything below sits where it sat relative to this one.
    uint32_t changesBelow() const { return m_changesBelow; }
    glm::mat4 worldToLocalMatrix() const;
    glm::mat4 LocalMatrix() const;

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;
    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy, forwarded to the owning object.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    std::string TypeName() const override { return "Transform"; }
    void Deserialize(const PropertyReader& reader) override;

    // Degrees, Z then X then Y; both directions of the conversion in one place.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

protected:
    bool WantsUpdate() const override { return false; }

private:
    friend class GameObject;
    void MarkDirty();
    void NoteOwnChange();

    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    mutable glm::mat4 m_world{1.0f};
    mutable bool m_worldDirty = true;
    uint32_t m_changeCount = 0;
    uint32_t m_changesBelow = 0;
    static inline uint64_t s_changesAnywhere = 0;
};

}  // namespace engine
