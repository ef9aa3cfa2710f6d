#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class GameObject;
class PhysicsWorld;

// Ray casts and simulation settings of the current engine's physics world (PhysicsWorld).
// Settings belong to the engine, so each engine (each test) starts from the defaults: gravity
// (0, -9.81, 0), a 0.02 s fixed step, sleep below y = -200, sleep 20 units under every
// camera's view. Without an engine, casts find nothing and setters do nothing.
class Physics {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // The nearest enabled collider on an active object that the ray enters in front of its
    // origin, no farther than maxDistance. A collider that contains the origin is not hit: the
    // ray leaves it rather than entering it, and whatever lies beyond is found instead.
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = INFINITE_DISTANCE);
    // Whether the hit Raycast would report lies on `target`; false without one.
    static bool RaycastReaches(const Ray& ray, const GameObject* target, float maxDistance = INFINITE_DISTANCE);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITE_DISTANCE);

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // Bodies below this world height go to sleep.
    static float sleepBelowY();
    static void SetSleepBelowY(float y);
    // Sinking bodies this many world units under the bottom edge of every enabled camera's view
    // go to sleep; infinity turns the rule off (the height rule still applies).
    static float belowViewSleepMargin();
    static void SetBelowViewSleepMargin(float units);

private:
    // Creates the world on first use (setters); casts use FindWorld so they never create one.
    static PhysicsWorld* World();
    static PhysicsWorld* FindWorld();
};

}  // namespace engine
