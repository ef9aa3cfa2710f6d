#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/demo/DemoBoard.h"

namespace demo_test {

// Where on the screen the middle of a cube's face that looks most toward the camera shows, if
// nothing covers it: the spot where its picture's centre is drawn.
inline std::optional<glm::vec2> VisibleFaceCentre(const game::DemoBoard::Block& block) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || block.removed) return std::nullopt;
    const glm::vec3 toCamera = glm::normalize(camera->transform()->position() - block.transform->position());
    glm::vec3 best(0.0f);
    float bestDot = -2.0f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 local(0.0f);
            local[axis] = 0.5f * sign;
            const glm::vec3 world = block.transform->TransformPoint(local);
            const float d = glm::dot(glm::normalize(world - block.transform->position()), toCamera);
            if (d > bestDot) {
                bestDot = d;
                best = world;
            }
        }
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(best);
    if (screen.z <= 0.0f) return std::nullopt;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(glm::vec2(screen)), hit) ||
        hit.transform != block.transform)
        return std::nullopt;
    return glm::vec2(screen);
}

}  // namespace demo_test
