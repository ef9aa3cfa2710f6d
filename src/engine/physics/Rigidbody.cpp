/*
 * Turns the velocities, forces and settings given to a body into movement of its transform.
 * Setters and AddForce only store values, and Integrate spends them once per step: it moves the
 * transform, then updates the velocities for the next step. Becoming active registers the body
 * with the physics world and becoming inactive takes it out again. Sleeping and switching the
 * kinematic state both clear all stored motion.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/Transform.h"

namespace engine {

Rigidbody::~Rigidbody() {
    // A negative index means OnDisable has already taken the body out of the world.
    if (m_registryIndex < 0) return;
    if (Engine* e = Engine::Current())
        if (PhysicsWorld* world = e->FindService<PhysicsWorld>()) world->Unregister(this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    // AddForce divides by the mass, so zero must never be stored.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody mass must be positive, got " + std::to_string(mass));
        return;
    }
    m_mass = mass;
}

void Rigidbody::SetDrag(float drag) { m_drag = std::max(drag, 0.0f); }

void Rigidbody::SetAngularDrag(float drag) { m_angularDrag = std::max(drag, 0.0f); }

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    DropMotion();
    WakeUp();
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (m_isKinematic) return;
    m_velocity = v;
    WakeUp();
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (m_isKinematic) return;
    m_angularVelocity = w;
    WakeUp();
}

// With mass 2, a force of 10 adds 5 to the acceleration of the next step in Force mode, but 5 to
// the velocity at once in Impulse mode. The other two modes leave the mass out.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (m_isKinematic) return;
    switch (mode) {
        case ForceMode::Force: m_pendingAcceleration += force / m_mass; break;
        case ForceMode::Acceleration: m_pendingAcceleration += force; break;
        case ForceMode::Impulse: m_velocity += force / m_mass; break;
        case ForceMode::VelocityChange: m_velocity += force; break;
    }
    WakeUp();
}

void Rigidbody::DropMotion() {
    m_velocity = glm::vec3(0.0f);
    m_angularVelocity = glm::vec3(0.0f);
    m_pendingAcceleration = glm::vec3(0.0f);
}

void Rigidbody::Sleep() {
    m_sleeping = true;
    DropMotion();
    if (const Transform* t = transform()) m_lastPosition = t->position();
}

void Rigidbody::WakeUp() {
    if (!m_sleeping) return;
    m_sleeping = false;
    if (const Transform* t = transform()) m_lastPosition = t->position();
}

void Rigidbody::Integrate(const glm::vec3& gravity, float dt) {
    Transform* t = transform();
    if (!t) return;
    const glm::vec3 a = (m_useGravity ? gravity : glm::vec3(0.0f)) + m_pendingAcceleration;
    // Cleared on each step, so a steady push has to be added again before the next one.
    m_pendingAcceleration = glm::vec3(0.0f);
    // Exact for constant acceleration, so a free fall matches s = g t^2 / 2 at any step size.
    const glm::vec3 position = t->position() + m_velocity * dt + 0.5f * a * dt * dt;
    m_velocity += a * dt;
    // With drag 2 and dt 0.02 the velocity keeps 0.96 of itself. The floor at 0 stops a large drag
    // from reversing it: drag 60 would otherwise give -0.2.
    m_velocity *= std::max(0.0f, 1.0f - m_drag * dt);

    m_angularVelocity *= std::max(0.0f, 1.0f - m_angularDrag * dt);
    const float spin = glm::length(m_angularVelocity);
    // angleAxis needs a unit axis, and the test keeps a body without spin from dividing by zero.
    if (spin > 0.0f) t->SetRotation(glm::angleAxis(spin * dt, m_angularVelocity / spin) * t->rotation());
    t->SetPosition(position);
    m_lastPosition = t->position();
}

void Rigidbody::Deserialize(const PropertyReader& reader) {
    if (reader.Has("mass")) SetMass(reader.GetFloat("mass", m_mass));
    SetDrag(reader.GetFloat("drag", m_drag));
    SetAngularDrag(reader.GetFloat("angularDrag", m_angularDrag));
    SetUseGravity(reader.GetBool("useGravity", m_useGravity));
    // Must come before the velocities: a change of this switch clears them, and a kinematic body
    // ignores them.
    SetIsKinematic(reader.GetBool("isKinematic", m_isKinematic));
    if (reader.Has("velocity")) SetVelocity(reader.GetVec3("velocity", m_velocity));
    if (reader.Has("angularVelocity")) SetAngularVelocity(reader.GetVec3("angularVelocity", m_angularVelocity));
}

void Rigidbody::OnEnable() {
    // A sleeping body keeps the position it fell asleep at, so one moved while its object was
    // hidden (a pooled block) wakes at the next step.
    if (Engine* e = Engine::Current()) e->GetService<PhysicsWorld>().Register(this);
}

void Rigidbody::OnDisable() {
    if (Engine* e = Engine::Current())
        if (PhysicsWorld* world = e->FindService<PhysicsWorld>()) world->Unregister(this);
    m_registryIndex = -1;
}

}  // namespace engine
