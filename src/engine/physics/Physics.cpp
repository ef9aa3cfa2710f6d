/*
 * Passes static calls on to the PhysicsWorld of the current engine and keeps no state of its own.
 * Casts and getters go through FindWorld and setters through World, so of these calls only a
 * setter brings a world into being. Until one exists, getters answer with the defaults.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsWorld* Physics::World() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<PhysicsWorld>() : nullptr;
}

PhysicsWorld* Physics::FindWorld() {
    Engine* e = Engine::Current();
    return e ? e->FindService<PhysicsWorld>() : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) {
    // No world yet means no collider was ever enabled: nothing to hit, and nothing to create.
    PhysicsWorld* world = FindWorld();
    // With no world the && stops before the call, and hitInfo is left as the caller passed it.
    return world && world->Raycast(ray, hitInfo, maxDistance);
}

bool Physics::RaycastReaches(const Ray& ray, const GameObject* target, float maxDistance) {
    PhysicsWorld* world = FindWorld();
    return world && world->RaycastReaches(ray, target, maxDistance);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) {
    PhysicsWorld* world = FindWorld();
    return world ? world->RaycastAll(ray, maxDistance) : std::vector<RaycastHit>{};
}

glm::vec3 Physics::gravity() {
    const PhysicsWorld* w = FindWorld();
    // Written out here rather than taken from a PhysicsWorld constant like the other defaults, so
    // it has to match the gravity a new world starts with.
    return w ? w->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}
void Physics::SetGravity(const glm::vec3& g) {
    // Creating the world here keeps the value for bodies enabled later; without an engine it is
    // dropped.
    if (PhysicsWorld* w = World()) w->SetGravity(g);
}
float Physics::fixedDeltaTime() {
    const PhysicsWorld* w = FindWorld();
    return w ? w->fixedDeltaTime() : PhysicsWorld::DEFAULT_FIXED_DELTA_TIME;
}
void Physics::SetFixedDeltaTime(float seconds) {
    if (PhysicsWorld* w = World()) w->SetFixedDeltaTime(seconds);
}
float Physics::sleepBelowY() {
    const PhysicsWorld* w = FindWorld();
    return w ? w->sleepBelowY() : PhysicsWorld::DEFAULT_SLEEP_BELOW_Y;
}
void Physics::SetSleepBelowY(float y) {
    if (PhysicsWorld* w = World()) w->SetSleepBelowY(y);
}
float Physics::belowViewSleepMargin() {
    const PhysicsWorld* w = FindWorld();
    return w ? w->belowViewSleepMargin() : PhysicsWorld::DEFAULT_BELOW_VIEW_SLEEP_MARGIN;
}
void Physics::SetBelowViewSleepMargin(float units) {
    if (PhysicsWorld* w = World()) w->SetBelowViewSleepMargin(units);
}

}  // namespace engine
