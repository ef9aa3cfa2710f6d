#pragma once

#include <glm/glm.hpp>

#include "engine/physics/ForceMode.h"
#include "engine/scene/Component.h"

namespace engine {

// A body the physics world moves at its fixed step: gravity, forces, linear and angular drag.
// Bodies do not collide with each other or with colliders. A kinematic body is left where game
// code puts it and has no velocity of its own, so a body released from kinematic (a block let
// go after a tween carried it) starts falling from rest.
//
// A body goes to sleep (stops being simulated, velocities zeroed) when it falls below
// Physics::sleepBelowY() or sinks far enough under every camera's view
// (Physics::SetBelowViewSleepMargin). It wakes when it is given a velocity or a force, when its
// kinematic switch changes, on WakeUp, and when game code moves it.
class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    // Non-positive masses are logged and ignored.
    void SetMass(float mass);
    // Linear drag per second: the velocity loses this fraction of itself each second.
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool use) { m_useGravity = use; }

    bool isKinematic() const { return m_isKinematic; }
    // Either way the body's velocities are dropped and it is awake.
    void SetIsKinematic(bool kinematic);

    // World space, units per second. Ignored while kinematic.
    glm::vec3 velocity() const { return m_velocity; }
    void SetVelocity(const glm::vec3& v);
    // World space, radians per second. Ignored while kinematic.
    glm::vec3 angularVelocity() const { return m_angularVelocity; }
    void SetAngularVelocity(const glm::vec3& w);

    // Ignored while kinematic.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const { return m_sleeping; }
    void Sleep();
    void WakeUp();

    std::string TypeName() const override { return "Rigidbody"; }
    // Fields: "mass", "drag", "angularDrag", "useGravity", "isKinematic", "velocity",
    // "angularVelocity".
    void Deserialize(const PropertyReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    friend class PhysicsWorld;

    // One fixed step of the simulation; the world decides whether the body takes part.
    void Integrate(const glm::vec3& gravity, float dt);
    void DropMotion();

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    bool m_sleeping = false;
    glm::vec3 m_velocity{0.0f};
    glm::vec3 m_angularVelocity{0.0f};
    glm::vec3 m_pendingAcceleration{0.0f};  // from Force and Acceleration modes, for the next step
    glm::vec3 m_lastPosition{0.0f};          // where the simulation left it, to notice outside moves
    int m_registryIndex = -1;
};

}  // namespace engine
