#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Below this a direction component counts as parallel to the box's faces.
constexpr float PARALLEL_EPSILON = 1e-12f;
// Stand-in for 1/0 in the bounds test: large enough to push the slab to "never", finite so a
// ray lying exactly on a slab face gives 0 instead of NaN.
constexpr float HUGE_INVERSE = 1e30f;
// A local-to-world matrix whose volume factor is this small has flattened the box.
constexpr float DEGENERATE_DETERMINANT = 1e-30f;

struct RayBoundsQuery {
    glm::vec3 origin;
    glm::vec3 inverseDirection;
};

bool HitsBounds(const RayBoundsQuery& q, const glm::vec3& min, const glm::vec3& max, float maxDistance) {
    float tEnter = 0.0f, tExit = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float t0 = (min[i] - q.origin[i]) * q.inverseDirection[i];
        float t1 = (max[i] - q.origin[i]) * q.inverseDirection[i];
        if (t0 > t1) std::swap(t0, t1);
        tEnter = std::max(tEnter, t0);
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    return true;
}

}  // namespace

PhysicsWorld::~PhysicsWorld() {
    for (ColliderEntry& e : m_colliders) e.collider->m_registryIndex = -1;
    for (Rigidbody* b : m_bodies) b->m_registryIndex = -1;
}

void PhysicsWorld::Register(BoxCollider* collider) {
    if (!collider || collider->m_registryIndex >= 0) return;
    collider->m_registryIndex = static_cast<int>(m_colliders.size());
    ColliderEntry entry;
    entry.collider = collider;
    entry.transform = collider->transform();
    m_colliders.push_back(entry);
}

void PhysicsWorld::Unregister(BoxCollider* collider) {
    if (!collider) return;
    const int i = collider->m_registryIndex;
    collider->m_registryIndex = -1;
    if (i < 0 || i >= static_cast<int>(m_colliders.size()) || m_colliders[i].collider != collider) return;
    if (i != static_cast<int>(m_colliders.size()) - 1) {
        m_colliders[i] = m_colliders.back();
        m_colliders[i].collider->m_registryIndex = i;
    }
    m_colliders.pop_back();
}

void PhysicsWorld::Register(Rigidbody* body) {
    if (!body || body->m_registryIndex >= 0) return;
    body->m_registryIndex = static_cast<int>(m_bodies.size());
    m_bodies.push_back(body);
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    if (!body) return;
    const int i = body->m_registryIndex;
    body->m_registryIndex = -1;
    if (i < 0 || i >= static_cast<int>(m_bodies.size()) || m_bodies[i] != body) return;
    if (i != static_cast<int>(m_bodies.size()) - 1) {
        m_bodies[i] = m_bodies.back();
        m_bodies[i]->m_registryIndex = i;
    }
    m_bodies.pop_back();
}

void PhysicsWorld::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Warning("physics fixed step must be positive, got " + std::to_string(seconds));
        return;
    }
    m_fixedDeltaTime = seconds;
}

void PhysicsWorld::SetBelowViewSleepMargin(float units) { m_belowViewSleepMargin = std::max(units, 0.0f); }

void PhysicsWorld::Refresh(ColliderEntry& entry) {
    const BoxCollider& c = *entry.collider;
    const glm::mat4& m = entry.transform->localToWorldMatrix();
    // Bitwise: one wide compare instead of sixteen branches, and a matrix holding a NaN still
    // counts as unchanged instead of forcing a rebuild on every cast.
    if (entry.fresh && std::memcmp(&entry.localToWorld, &m, sizeof m) == 0 && entry.center == c.m_center &&
        entry.size == c.m_size)
        return;
    entry.fresh = true;
    entry.inverseReady = false;
    entry.localToWorld = m;
    entry.center = c.m_center;
    entry.size = c.m_size;
    const float det = glm::determinant(glm::mat3(m));
    entry.degenerate = !(std::fabs(det) > DEGENERATE_DETERMINANT) || !std::isfinite(det);
    if (entry.degenerate) return;
    const Bounds bounds = Bounds{entry.center, entry.size * 0.5f}.Transformed(m);
    // A hair of slack so rays grazing an edge are left for the exact test to decide.
    const glm::vec3 slack = bounds.extents * 2e-5f + glm::vec3(1e-6f);
    entry.boundsMin = bounds.min() - slack;
    entry.boundsMax = bounds.max() + slack;
}

bool PhysicsWorld::Intersect(const ColliderEntry& entry, const Ray& ray, float maxDistance, RaycastHit& hit) {
    // In the box's own space the box is axis aligned. The local direction is not normalised:
    // the local point o + t*d maps back to the world point origin + t*direction, so t stays a
    // distance in world units.
    const glm::vec3 o = glm::vec3(entry.worldToLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 d = glm::vec3(entry.worldToLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 half = entry.size * 0.5f;
    const glm::vec3 min = entry.center - half, max = entry.center + half;

    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < PARALLEL_EPSILON) {
            if (o[i] < min[i] || o[i] > max[i]) return false;
            continue;
        }
        float t0 = (min[i] - o[i]) / d[i];
        float t1 = (max[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            // Moving up the axis, the ray comes in through the face on the low side.
            enterSign = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    // Entering behind the origin means the box is behind the ray or the ray starts inside it.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;

    glm::vec3 localNormal(0.0f);
    localNormal[enterAxis] = enterSign;
    // Normals go through the inverse transpose, which keeps them perpendicular under shear.
    const glm::vec3 worldNormal = glm::transpose(glm::mat3(entry.worldToLocal)) * localNormal;
    hit.collider = entry.collider;
    hit.gameObject = entry.collider->gameObject();
    hit.transform = entry.collider->transform();
    hit.distance = tEnter;
    hit.point = ray.origin + ray.direction * tEnter;
    hit.normal = glm::normalize(worldNormal);
    return true;
}

template <class OnHit>
void PhysicsWorld::Cast(const Ray& rayIn, float maxDistance, OnHit onHit) {
    // Rays are normally unit length already; one built by hand may not be, and distances must
    // still come out in world units.
    const float length = glm::length(rayIn.direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return;
    if (!std::isfinite(rayIn.origin.x + rayIn.origin.y + rayIn.origin.z)) return;
    Ray ray = rayIn;
    ray.direction /= length;

    RayBoundsQuery q{ray.origin, {}};
    for (int i = 0; i < 3; ++i)
        q.inverseDirection[i] = std::fabs(ray.direction[i]) > PARALLEL_EPSILON ? 1.0f / ray.direction[i] : HUGE_INVERSE;

    float reach = maxDistance;
    RaycastHit hit;
    for (ColliderEntry& entry : m_colliders) {
        Refresh(entry);
        if (entry.degenerate || !HitsBounds(q, entry.boundsMin, entry.boundsMax, reach)) continue;
        // Inverted only once a ray comes near: a turning board moves every box each frame, and
        // most of them are never near the pointer.
        if (!entry.inverseReady) {
            entry.worldToLocal = glm::inverse(entry.localToWorld);
            entry.inverseReady = true;
        }
        if (Intersect(entry, ray, reach, hit)) reach = onHit(hit);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    bool found = false;
    Cast(ray, maxDistance, [&](const RaycastHit& candidate) {
        hit = candidate;
        found = true;
        return candidate.distance;  // only nearer boxes can matter from here on
    });
    return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits;
    Cast(ray, maxDistance, [&](const RaycastHit& hit) {
        hits.push_back(hit);
        return maxDistance;
    });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

void PhysicsWorld::OnPreUpdate() { Advance(Time::deltaTime()); }

void PhysicsWorld::Advance(float seconds) {
    if (!(seconds > 0.0f)) return;
    m_accumulator += std::min(seconds, MAXIMUM_DELTA_TIME);
    const double step = m_fixedDeltaTime;
    int steps = 0;
    // The slack keeps float frame deltas that add up to a whole step from missing it.
    while (m_accumulator + 1e-6 >= step) {
        if (++steps > MAXIMUM_STEPS_PER_FRAME) {
            m_accumulator = 0.0;
            break;
        }
        m_accumulator = std::max(0.0, m_accumulator - step);
        StepOnce();
    }
}

void PhysicsWorld::StepOnce() {
    // A plain walk is safe: a step runs no game code, so no body signs in or out during it.
    for (Rigidbody* body : m_bodies) {
        if (body->m_isKinematic) continue;
        Transform* t = body->transform();
        if (!t) continue;
        if (body->m_sleeping) {
            // Game code moved it (a pooled block put back on the board): simulate it again.
            if (t->position() == body->m_lastPosition) continue;
            body->WakeUp();
        }
        body->Integrate(m_gravity, m_fixedDeltaTime);
        const glm::vec3 p = t->position();
        if (p.y < m_sleepBelowY) {
            body->Sleep();
            continue;
        }
        // Only a body that cannot come back up may sleep on the view rule.
        const bool sinking = body->m_velocity.y <= 0.0f && !(body->m_useGravity && m_gravity.y > 0.0f);
        if (sinking && IsBelowEveryView(p)) body->Sleep();
    }
}

bool PhysicsWorld::IsBelowEveryView(const glm::vec3& position) const {
    if (!std::isfinite(m_belowViewSleepMargin)) return false;
    const std::vector<Camera*> cameras = Camera::allCameras();
    if (cameras.empty()) return false;
    for (const Camera* camera : cameras) {
        const glm::vec3 v = camera->WorldToViewportPoint(position);
        if (v.z <= 0.0f) {
            // Behind the camera nothing is seen; all that counts is being well under it.
            if (position.y > camera->transform()->position().y - m_belowViewSleepMargin) return false;
            continue;
        }
        // The bottom edge of the view at the body's depth, compared in world height.
        const glm::vec3 edge = camera->ViewportToWorldPoint({v.x, 0.0f, v.z});
        if (edge.y - position.y <= m_belowViewSleepMargin) return false;
    }
    return true;
}

}  // namespace engine
