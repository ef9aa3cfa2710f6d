#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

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
// An anchor this flat would make the ray carried into its space unreliable; its members are then
// tested one by one.
constexpr float ANCHOR_DETERMINANT = 1e-18f;
// Relative margin on the boxes in an anchor's space, far above float rounding of the carried ray.
constexpr float ANCHOR_SLACK = 1e-4f;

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

glm::vec3 InverseOf(const glm::vec3& direction) {
    glm::vec3 inverse;
    for (int i = 0; i < 3; ++i)
        inverse[i] = std::fabs(direction[i]) > PARALLEL_EPSILON ? 1.0f / direction[i] : HUGE_INVERSE;
    return inverse;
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
    m_structureDirty = true;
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
    m_structureDirty = true;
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

void PhysicsWorld::Regroup() {
    m_structureDirty = false;
    m_groups.clear();
    m_loose.clear();
    // How many colliders each near ancestor holds: a collider's anchor is the nearest one it
    // shares with another collider, so a board's bodies meet at the block container and a turn
    // of anything above it leaves their placement in it alone.
    std::unordered_map<const Transform*, int> below;
    below.reserve(m_colliders.size() * 2);
    for (const ColliderEntry& e : m_colliders) {
        const Transform* t = e.transform;
        for (int depth = 0; depth < MAX_LINKS && t; ++depth) {
            t = t->parent();
            if (t) ++below[t];
        }
    }
    std::unordered_map<const Transform*, int> groupOf;
    for (int i = 0; i < static_cast<int>(m_colliders.size()); ++i) {
        ColliderEntry& e = m_colliders[i];
        e.group = -1;
        e.linkCount = 0;
        const Transform* t = e.transform;
        const Transform* anchor = nullptr;
        for (int depth = 0; depth < MAX_LINKS && t; ++depth) {
            e.links[depth] = t;
            const Transform* parent = t->parent();
            if (parent && below[parent] >= 2) {
                anchor = parent;
                e.linkCount = depth + 1;
                break;
            }
            t = parent;
        }
        if (!anchor) {
            m_loose.push_back(i);
            continue;
        }
        auto [it, added] = groupOf.try_emplace(anchor, static_cast<int>(m_groups.size()));
        if (added) {
            m_groups.emplace_back();
            m_groups.back().anchor = anchor;
            m_groups.back().anchorAlive = anchor;
            m_groups.back().checkedBelow = anchor->changesBelow();
        }
        e.group = it->second;
        m_groups[it->second].members.push_back(i);
        UpdateAnchorBox(e);
    }
}

bool PhysicsWorld::UpdateAnchorBox(ColliderEntry& entry) {
    entry.boxChanges = entry.collider->m_changeCount;
    glm::mat4 toAnchor(1.0f);
    for (int k = entry.linkCount - 1; k >= 0; --k) {
        entry.linkChanges[k] = entry.links[k]->changeCount();
        toAnchor = toAnchor * entry.links[k]->LocalMatrix();
    }
    const Bounds bounds = Bounds{entry.collider->m_center, entry.collider->m_size * 0.5f}.Transformed(toAnchor);
    entry.anchorMin = bounds.min();
    entry.anchorMax = bounds.max();
    const bool wasFinite = entry.anchorBoxFinite;
    entry.anchorBoxFinite = std::isfinite(entry.anchorMin.x + entry.anchorMin.y + entry.anchorMin.z +
                                          entry.anchorMax.x + entry.anchorMax.y + entry.anchorMax.z);
    return wasFinite == entry.anchorBoxFinite;
}

uint64_t PhysicsWorld::ChangesAnywhere() {
    // Both only ever grow, so their sum changes whenever either does.
    return Transform::ChangesAnywhere() + BoxCollider::s_changesAnywhere;
}

void PhysicsWorld::Prepare() {
    if (!m_structureDirty && m_checkedChanges == ChangesAnywhere()) {
        for (Group& g : m_groups)
            if (g.needsBuild) Build(g);
        return;
    }
    if (m_structureDirty) Regroup();
    // Something moved somewhere: find the colliders whose place under their anchor changed. A
    // group whose anchor saw no change below it is skipped whole, unless a box itself changed:
    // turning a board touches nothing under its block container.
    const bool boxesChanged = BoxCollider::s_changesAnywhere != m_checkedBoxChanges;
    for (int pass = 0; pass < 2; ++pass) {
        bool regroup = false;
        for (Group& g : m_groups) {
            if (!g.anchorAlive.Get()) {
                regroup = true;
                break;
            }
            if (!boxesChanged && g.anchor->changesBelow() == g.checkedBelow) continue;
            for (int i : g.members) {
                ColliderEntry& e = m_colliders[i];
                bool changed = e.collider->m_changeCount != e.boxChanges;
                for (int k = 0; k < e.linkCount && !changed; ++k) changed = e.links[k]->changeCount() != e.linkChanges[k];
                if (!changed) continue;
                // A new parent somewhere in the chain can take the collider out from under its
                // anchor: then the groups are made again.
                for (int k = 0; k < e.linkCount && !regroup; ++k) {
                    const Transform* expected = k + 1 < e.linkCount ? e.links[k + 1] : g.anchor;
                    regroup = e.links[k]->parent() != expected;
                }
                if (regroup) break;
                if (!UpdateAnchorBox(e)) g.needsBuild = true;
                ++g.moved;
            }
            if (regroup) break;
        }
        if (!regroup) break;
        Regroup();
    }
    for (Group& g : m_groups) g.checkedBelow = g.anchor->changesBelow();
    m_checkedBoxChanges = BoxCollider::s_changesAnywhere;
    m_checkedChanges = ChangesAnywhere();
    for (Group& g : m_groups) {
        // A refit keeps the tree's shape; once many members moved (a shuffle), a new tree pays.
        if (g.needsBuild || g.moved * 4 > static_cast<int>(g.members.size()))
            Build(g);
        else if (g.moved > 0)
            Refit(g);
    }
}

void PhysicsWorld::Build(Group& group) {
    group.needsBuild = false;
    group.moved = 0;
    group.nodes.clear();
    group.unbounded.clear();
    std::vector<int> bounded;
    bounded.reserve(group.members.size());
    for (int i : group.members) (m_colliders[i].anchorBoxFinite ? bounded : group.unbounded).push_back(i);
    group.members = std::move(bounded);
    group.members.insert(group.members.end(), group.unbounded.begin(), group.unbounded.end());
    const int count = static_cast<int>(group.members.size() - group.unbounded.size());
    group.nodes.reserve(static_cast<size_t>(std::max(1, 2 * count / LEAF_SIZE + 1)));
    group.coordinateScale = 0.0f;
    if (count == 0) return;
    group.nodes.emplace_back();
    BuildNode(group, 0, 0, count);
    const Node& root = group.nodes.front();
    const glm::vec3 reach = glm::max(glm::abs(root.min), glm::abs(root.max));
    group.coordinateScale = std::max({reach.x, reach.y, reach.z});
}

void PhysicsWorld::BuildNode(Group& group, int index, int first, int count) {
    glm::vec3 min(std::numeric_limits<float>::infinity()), max(-std::numeric_limits<float>::infinity());
    glm::vec3 cmin = min, cmax = max;
    for (int k = first; k < first + count; ++k) {
        const ColliderEntry& e = m_colliders[group.members[k]];
        min = glm::min(min, e.anchorMin);
        max = glm::max(max, e.anchorMax);
        const glm::vec3 c = (e.anchorMin + e.anchorMax) * 0.5f;
        cmin = glm::min(cmin, c);
        cmax = glm::max(cmax, c);
    }
    group.nodes[index].min = min;
    group.nodes[index].max = max;
    if (count <= LEAF_SIZE) {
        group.nodes[index].first = first;
        group.nodes[index].count = count;
        return;
    }
    // Median split along the widest spread of centres.
    const glm::vec3 spread = cmax - cmin;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const int half = count / 2;
    auto begin = group.members.begin() + first;
    std::nth_element(begin, begin + half, begin + count, [&](int a, int b) {
        return m_colliders[a].anchorMin[axis] + m_colliders[a].anchorMax[axis] <
               m_colliders[b].anchorMin[axis] + m_colliders[b].anchorMax[axis];
    });
    // Indices, not references: the node list grows under the recursion.
    const int left = static_cast<int>(group.nodes.size());
    group.nodes.emplace_back();
    group.nodes.emplace_back();
    group.nodes[index].first = left;
    group.nodes[index].count = 0;
    BuildNode(group, left, first, half);
    BuildNode(group, left + 1, first + half, count - half);
}

void PhysicsWorld::Refit(Group& group) {
    group.moved = 0;
    // Children always come after their parent, so walking backwards meets them first.
    for (int n = static_cast<int>(group.nodes.size()) - 1; n >= 0; --n) {
        Node& node = group.nodes[n];
        if (node.count > 0) {
            node.min = glm::vec3(std::numeric_limits<float>::infinity());
            node.max = glm::vec3(-std::numeric_limits<float>::infinity());
            for (int k = node.first; k < node.first + node.count; ++k) {
                const ColliderEntry& e = m_colliders[group.members[k]];
                node.min = glm::min(node.min, e.anchorMin);
                node.max = glm::max(node.max, e.anchorMax);
            }
        } else {
            const Node& a = group.nodes[node.first];
            const Node& b = group.nodes[node.first + 1];
            node.min = glm::min(a.min, b.min);
            node.max = glm::max(a.max, b.max);
        }
    }
    if (group.nodes.empty()) return;
    const Node& root = group.nodes.front();
    const glm::vec3 reach = glm::max(glm::abs(root.min), glm::abs(root.max));
    group.coordinateScale = std::max({reach.x, reach.y, reach.z});
}

template <class OnHit>
void PhysicsWorld::Cast(const Ray& rayIn, float maxDistance, float reach, bool accelerated, OnHit onHit) {
    // Rays are normally unit length already; one built by hand may not be, and distances must
    // still come out in world units.
    const float length = glm::length(rayIn.direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return;
    if (!std::isfinite(rayIn.origin.x + rayIn.origin.y + rayIn.origin.z)) return;
    Ray ray = rayIn;
    ray.direction /= length;

    RayBoundsQuery q{ray.origin, InverseOf(ray.direction)};
    RaycastHit hit;
    auto test = [&](int index) {
        if (reach < 0.0f) return;
        ColliderEntry& entry = m_colliders[index];
        Refresh(entry);
        // Against the full length, not the nearest hit so far: the box test and the exact one
        // round differently, and a near miss of the box at the current reach would make the
        // answer depend on the order the colliders are met in.
        if (entry.degenerate || !HitsBounds(q, entry.boundsMin, entry.boundsMax, maxDistance)) return;
        // Inverted only once a ray comes near: a turning board moves every box each frame, and
        // most of them are never near the pointer.
        if (!entry.inverseReady) {
            entry.worldToLocal = glm::inverse(entry.localToWorld);
            entry.inverseReady = true;
        }
        if (Intersect(entry, ray, reach, hit)) reach = onHit(hit, index);
    };

    if (!accelerated) {
        for (int i = 0; i < static_cast<int>(m_colliders.size()); ++i) test(i);
        return;
    }
    Prepare();
    for (int i : m_loose) test(i);
    std::vector<int>& stack = m_stack;
    for (Group& g : m_groups) {
        if (reach < 0.0f) return;
        const glm::mat4& m = g.anchor->localToWorldMatrix();
        if (!g.anchorFresh || std::memcmp(&g.anchorToWorld, &m, sizeof m) != 0) {
            g.anchorFresh = true;
            g.anchorToWorld = m;
            const float det = glm::determinant(glm::mat3(m));
            g.anchorUsable = std::fabs(det) > ANCHOR_DETERMINANT && std::isfinite(det);
            if (g.anchorUsable) g.worldToAnchor = glm::inverse(m);
        }
        for (int i : g.unbounded) test(i);
        if (!g.anchorUsable) {
            // Squashed or broken: nothing to prune with, so every member is asked itself.
            for (int k = 0; k < static_cast<int>(g.members.size() - g.unbounded.size()); ++k) test(g.members[k]);
            continue;
        }
        if (g.nodes.empty()) continue;
        // The same ray in the anchor's space: t still measures world distance, because the
        // direction is carried as a vector and not normalised again.
        const glm::vec3 o = glm::vec3(g.worldToAnchor * glm::vec4(ray.origin, 1.0f));
        const glm::vec3 d = glm::vec3(g.worldToAnchor * glm::vec4(ray.direction, 0.0f));
        if (!std::isfinite(o.x + o.y + o.z + d.x + d.y + d.z)) {
            for (int k = 0; k < static_cast<int>(g.members.size() - g.unbounded.size()); ++k) test(g.members[k]);
            continue;
        }
        const RayBoundsQuery qa{o, InverseOf(d)};
        // Rounding of the carried ray: the boxes grow by a margin well above it, so pruning never
        // drops a collider the exact test would hit; the exact test decides at the edge.
        const float slack = ANCHOR_SLACK * (g.coordinateScale + std::max({std::fabs(o.x), std::fabs(o.y), std::fabs(o.z)}));
        const glm::vec3 grow(slack);
        stack.clear();
        stack.push_back(0);
        while (!stack.empty() && reach >= 0.0f) {
            const Node& node = g.nodes[static_cast<size_t>(stack.back())];
            stack.pop_back();
            const float limit = reach + reach * ANCHOR_SLACK + slack;
            if (!HitsBounds(qa, node.min - grow, node.max + grow, limit)) continue;
            if (node.count > 0) {
                for (int k = node.first; k < node.first + node.count; ++k) test(g.members[static_cast<size_t>(k)]);
                continue;
            }
            stack.push_back(node.first + 1);
            stack.push_back(node.first);
        }
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    bool found = false;
    int foundIndex = -1;
    Cast(ray, maxDistance, maxDistance, true, [&](const RaycastHit& candidate, int index) {
        // Of equally near boxes the one signed in last wins, as a walk of the list would give.
        if (!found || candidate.distance < hit.distance || (candidate.distance == hit.distance && index > foundIndex)) {
            hit = candidate;
            found = true;
            foundIndex = index;
        }
        return hit.distance;  // only nearer boxes can matter from here on
    });
    return found;
}

bool PhysicsWorld::RaycastReaches(const Ray& rayIn, const GameObject* target, float maxDistance) {
    if (!target) return false;
    // The target's own nearest entry first, exactly as the cast would meet it (the same
    // normalised ray, the same box and exact tests), so the comparison below is like for like.
    const float length = glm::length(rayIn.direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return false;
    if (!std::isfinite(rayIn.origin.x + rayIn.origin.y + rayIn.origin.z)) return false;
    Ray ray = rayIn;
    ray.direction /= length;
    const RayBoundsQuery q{ray.origin, InverseOf(ray.direction)};
    float targetDistance = maxDistance;
    int targetIndex = -1;
    RaycastHit hit;
    for (const BoxCollider* collider : target->GetComponents<BoxCollider>()) {
        const int index = collider->m_registryIndex;
        if (index < 0 || index >= static_cast<int>(m_colliders.size()) || m_colliders[index].collider != collider)
            continue;
        ColliderEntry& entry = m_colliders[index];
        Refresh(entry);
        if (entry.degenerate || !HitsBounds(q, entry.boundsMin, entry.boundsMax, maxDistance)) continue;
        if (!entry.inverseReady) {
            entry.worldToLocal = glm::inverse(entry.localToWorld);
            entry.inverseReady = true;
        }
        if (!Intersect(entry, ray, targetDistance, hit)) continue;
        // Of the target's own boxes as near as each other, the one signed in last stands for it.
        if (targetIndex < 0 || hit.distance < targetDistance || index > targetIndex) {
            targetDistance = hit.distance;
            targetIndex = index;
        }
    }
    if (targetIndex < 0) return false;
    // Anything else the cast would rank before the target: nearer, or as near and signed in
    // later (Raycast's tie rule). The first one found settles it.
    bool blocked = false;
    Cast(rayIn, maxDistance, targetDistance, true, [&](const RaycastHit& candidate, int index) {
        if (candidate.gameObject == target) return targetDistance;
        if (candidate.distance < targetDistance || (candidate.distance == targetDistance && index > targetIndex)) {
            blocked = true;
            return -1.0f;
        }
        return targetDistance;
    });
    return !blocked;
}

bool PhysicsWorld::RaycastEveryCollider(const Ray& ray, RaycastHit& hit, float maxDistance) {
    bool found = false;
    Cast(ray, maxDistance, maxDistance, false, [&](const RaycastHit& candidate, int) {
        hit = candidate;
        found = true;
        return candidate.distance;
    });
    return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance) {
    std::vector<std::pair<RaycastHit, int>> found;
    Cast(ray, maxDistance, maxDistance, true, [&](const RaycastHit& hit, int index) {
        found.emplace_back(hit, index);
        return maxDistance;
    });
    // Equal distances in list order, as a walk of the list would give them.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.distance < b.first.distance || (a.first.distance == b.first.distance && a.second < b.second);
    });
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (const auto& f : found) hits.push_back(f.first);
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
    // A plain walk is safe: a step runs no game code, so no body signs in or out during it, and
    // no camera comes or goes either: the cameras are listed once, when a body first asks.
    std::vector<Camera*> cameras;
    bool camerasListed = false;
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
        if (!sinking) continue;
        if (!camerasListed) {
            cameras = Camera::allCameras();
            camerasListed = true;
        }
        if (IsBelowEveryView(p, cameras)) body->Sleep();
    }
}

bool PhysicsWorld::IsBelowEveryView(const glm::vec3& position, const std::vector<Camera*>& cameras) const {
    if (!std::isfinite(m_belowViewSleepMargin)) return false;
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
