#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

// A box in the object's local space (centre and full size), carried through the object's whole
// local-to-world matrix: every ancestor's position, rotation and scale count, including the
// shear a non-uniform scale under a rotated child produces. Ray casts see it while it is enabled
// on an active object. An object squashed to zero scale on any axis cannot be hit.
class BoxCollider final : public Component {
public:
    BoxCollider() = default;
    ~BoxCollider() override;

    glm::vec3 center() const { return m_center; }
    void SetCenter(const glm::vec3& center) {
        m_center = center;
        ++m_changeCount;
        ++s_changesAnywhere;
    }
    glm::vec3 size() const { return m_size; }
    // Negative sizes are taken as their magnitude.
    void SetSize(const glm::vec3& size) {
        m_size = glm::abs(size);
        ++m_changeCount;
        ++s_changesAnywhere;
    }
    // Kept for template data; there are no contacts to trigger, and ray casts hit triggers too.
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger) { m_isTrigger = trigger; }

    std::string TypeName() const override { return "BoxCollider"; }
    // Fields: "center", "size", "isTrigger".
    void Deserialize(const PropertyReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    friend class PhysicsWorld;

    glm::vec3 m_center{0.0f};
    glm::vec3 m_size{1.0f};
    bool m_isTrigger = false;
    int m_registryIndex = -1;
    uint32_t m_changeCount = 0;  // bumped with the box, so the physics world knows to look again
    static inline uint64_t s_changesAnywhere = 0;  // slot in the physics world's collider list while registered
};

}  // namespace engine
