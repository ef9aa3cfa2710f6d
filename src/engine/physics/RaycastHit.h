#pragma once

#include <glm/glm.hpp>

namespace engine {

class BoxCollider;
class GameObject;
class Transform;

// What a ray cast found: the collider, where the ray met its surface, the surface's outward
// normal there (unit length, world space) and how far along the ray that is, in world units.
struct RaycastHit {
    BoxCollider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object: what picking reads the tag of
    Transform* transform = nullptr;    // the collider's transform
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace engine
