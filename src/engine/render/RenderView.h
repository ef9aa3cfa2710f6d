#pragma once

#include <glm/glm.hpp>

namespace engine {

class Camera;

// The matrices one camera draws with (GL conventions: view space looks down -z).
struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};

    glm::mat4 viewProjection() const { return projection * view; }
    // Distance in front of the eye along the view direction.
    float Depth(const glm::vec3& world) const {
        return -(view[0][2] * world.x + view[1][2] * world.y + view[2][2] * world.z + view[3][2]);
    }

    static RenderView FromCamera(const Camera& camera);
};

}  // namespace engine
