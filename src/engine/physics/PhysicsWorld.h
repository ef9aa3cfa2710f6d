#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Object.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class BoxCollider;
class Camera;
class GameObject;
class Rigidbody;
class Transform;

// The engine's physics service: the live colliders and bodies and the settings Physics exposes.
// Colliders and bodies sign in and out as they are enabled and disabled.
//
// Ray casts go through a bounding-volume hierarchy per group of colliders that hang from a shared
// ancestor (the anchor: a board's block container), built in the anchor's own space. Turning the
// board moves only the anchor, so the hierarchy stays valid and a cast just carries the ray into
// the anchor's space; only a collider that moved under its anchor (a block flying off, a shuffle)
// is refitted. Before each cast every collider's placement under its anchor is checked through
// the transforms' change counters, so a collider moved this frame is seen where it is now. The
// exact hit test still runs in world space against each nearby collider's own matrix, so results
// match a walk over every collider (RaycastEveryCollider) hit for hit.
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
    // Whether Raycast's nearest hit would lie on `target`: the question a pick asks of one
    // object. Cheaper than the cast itself, since nothing beyond the target is looked at and the
    // first collider found in front of it settles the answer.
    bool RaycastReaches(const Ray& ray, const GameObject* target,
                        float maxDistance = std::numeric_limits<float>::infinity());
    // The same answer as Raycast from a plain walk over every collider: the reference the
    // hierarchy is checked against.
    bool RaycastEveryCollider(const Ray& ray, RaycastHit& hit,
                              float maxDistance = std::numeric_limits<float>::infinity());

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
    // Transforms between a collider and its anchor, the collider's own included.
    static constexpr int MAX_LINKS = 4;
    static constexpr int LEAF_SIZE = 4;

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

        // Its place in a group: -1 for a collider that shares no near ancestor with another,
        // which every cast tests on its own.
        int group = -1;
        int linkCount = 0;
        const Transform* links[MAX_LINKS] = {};
        uint32_t linkChanges[MAX_LINKS] = {};
        uint32_t boxChanges = 0;
        bool anchorBoxFinite = false;
        glm::vec3 anchorMin{0.0f}, anchorMax{0.0f};  // its box in the anchor's space
    };

    // Inner nodes keep their two children next to each other at `first`; leaves hold `count`
    // members of the group's order from `first`.
    struct Node {
        glm::vec3 min{0.0f}, max{0.0f};
        int first = 0;
        int count = 0;
    };

    struct Group {
        const Transform* anchor = nullptr;
        // Tells a destroyed anchor: its members may have moved away from under it first.
        Ref<const Transform> anchorAlive;
        uint32_t checkedBelow = 0;  // the anchor's changesBelow when its members were last checked
        std::vector<int> members;    // collider indices, in the hierarchy's order
        std::vector<int> unbounded;  // members whose box did not come out finite: always tested
        std::vector<Node> nodes;
        glm::mat4 anchorToWorld{0.0f};
        glm::mat4 worldToAnchor{1.0f};
        bool anchorFresh = false;
        bool anchorUsable = false;  // worldToAnchor can be trusted
        float coordinateScale = 0.0f;  // the largest coordinate in the group, for rounding slack
        bool needsBuild = true;
        int moved = 0;  // members refitted since the last build
    };

    static void Refresh(ColliderEntry& entry);
    // Entry point of the ray into the box, at or beyond the origin and within maxDistance.
    static bool Intersect(const ColliderEntry& entry, const Ray& ray, float maxDistance, RaycastHit& hit);
    // Regroups, checks placements and rebuilds or refits what moved; cheap when nothing did.
    void Prepare();
    static uint64_t ChangesAnywhere();
    void Regroup();
    bool UpdateAnchorBox(ColliderEntry& entry);
    void Build(Group& group);
    void BuildNode(Group& group, int index, int first, int count);
    void Refit(Group& group);
    // onHit returns the distance beyond which nothing matters any more, or a negative one to
    // end the cast; `reach` is that distance at the start.
    template <class OnHit>
    void Cast(const Ray& ray, float maxDistance, float reach, bool accelerated, OnHit onHit);
    // Under the bottom edge of every enabled camera's view by more than the margin.
    bool IsBelowEveryView(const glm::vec3& position, const std::vector<Camera*>& cameras) const;

    std::vector<ColliderEntry> m_colliders;
    std::vector<Group> m_groups;
    std::vector<int> m_loose;
    std::vector<int> m_stack;  // the hierarchy walk's, kept to spare an allocation per cast
    bool m_structureDirty = true;  // colliders came or went since the groups were made
    uint64_t m_checkedChanges = ~uint64_t{0};  // ChangesAnywhere at the last check
    uint64_t m_checkedBoxChanges = ~uint64_t{0};  // the colliders' own share of it
    std::vector<Rigidbody*> m_bodies;
    glm::vec3 m_gravity{0.0f, -9.81f, 0.0f};
    float m_fixedDeltaTime = DEFAULT_FIXED_DELTA_TIME;
    float m_sleepBelowY = DEFAULT_SLEEP_BELOW_Y;
    float m_belowViewSleepMargin = DEFAULT_BELOW_VIEW_SLEEP_MARGIN;
    double m_accumulator = 0.0;
};

}  // namespace engine
