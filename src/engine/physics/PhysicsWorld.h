#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class BoxCollider;
class Rigidbody;
class Transform;

// The engine's physics service: the live colliders and bodies and the settings Physics exposes.
// Colliders and bodies sign in and out as they are enabled and disabled, so a ray cast walks a
// flat list instead of the scene tree. Each collider's world box is cached and checked against
// its transform's current matrix on every cast, so a collider moved this frame is seen where it
// is now.
//
// The simulation is deliberately small: bodies fall and spin, nothing collides with anything.
// A released block falls through whatever is below it until it is far out of sight and sleeps.
class PhysicsWorld final : public EngineService {
public:
    static constexpr float DEFAULT_FIXED_DELTA_TIME = 0.02f;
    static constexpr float DEFAULT_SLEEP_BELOW_Y = -200.0f;
    static constexpr float DEFAULT_BELOW_VIEW_SLEEP_MARGIN = 20.0f;
    // Game time one frame may hand to the simulation; a longer hitch is dropped, not caught up,
    // so a slow frame cannot make the next one slower still.
    static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;
    // The same guard against a very small fixed step.
    static constexpr int MAXIMUM_STEPS_PER_FRAME = 50;

    PhysicsWorld() = default;
    ~PhysicsWorld() override;

    // Nearest hit in front of the origin within maxDistance. Colliders containing the origin
    // are not hit (the ray starts inside them, it does not enter them).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity());
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity());

    glm::vec3 gravity() const { return m_gravity; }
    void SetGravity(const glm::vec3& g) { m_gravity = g; }
    float fixedDeltaTime() const { return m_fixedDeltaTime; }
    // Non-positive or non-finite steps are logged and ignored.
    void SetFixedDeltaTime(float seconds);
    float sleepBelowY() const { return m_sleepBelowY; }
    void SetSleepBelowY(float y) { m_sleepBelowY = y; }
    float belowViewSleepMargin() const { return m_belowViewSleepMargin; }
    // Negative values count as 0; infinity switches the rule off.
    void SetBelowViewSleepMargin(float units);

    // Runs the simulation for `seconds` of game time in fixed steps; what is left over waits for
    // the next call. The frame loop calls it with the scaled frame delta.
    void Advance(float seconds);
    // Exactly one fixed step, whatever the accumulator holds.
    void StepOnce();

    void OnPreUpdate() override;

    // Sign-in and sign-out, called by the components.
    void Register(BoxCollider* collider);
    void Unregister(BoxCollider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);

private:
    // A collider's box in world terms, rebuilt when its matrix or its box changes.
    struct ColliderEntry {
        BoxCollider* collider = nullptr;
        const Transform* transform = nullptr;  // the collider's, fixed for its lifetime
        glm::mat4 localToWorld{0.0f};
        glm::mat4 worldToLocal{1.0f};
        glm::vec3 center{0.0f}, size{0.0f};
        glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
        bool degenerate = true;  // squashed flat by a zero scale: nothing can hit it
        bool fresh = false;
        bool inverseReady = false;  // worldToLocal matches localToWorld
    };

    static void Refresh(ColliderEntry& entry);
    // Entry point of the ray into the box, at or beyond the origin and within maxDistance.
    static bool Intersect(const ColliderEntry& entry, const Ray& ray, float maxDistance, RaycastHit& hit);
    template <class OnHit>
    void Cast(const Ray& ray, float maxDistance, OnHit onHit);
    // Under the bottom edge of every enabled camera's view by more than the margin.
    bool IsBelowEveryView(const glm::vec3& position) const;

    std::vector<ColliderEntry> m_colliders;
    std::vector<Rigidbody*> m_bodies;
    glm::vec3 m_gravity{0.0f, -9.81f, 0.0f};
    float m_fixedDeltaTime = DEFAULT_FIXED_DELTA_TIME;
    float m_sleepBelowY = DEFAULT_SLEEP_BELOW_Y;
    float m_belowViewSleepMargin = DEFAULT_BELOW_VIEW_SLEEP_MARGIN;
    double m_accumulator = 0.0;
};

}  // namespace engine
