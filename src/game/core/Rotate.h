#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace game {

// A decoration that spins steadily about the vertical axis, 100 degrees a second.
class Rotate final : public engine::Component {
public:
    static constexpr float DEGREES_PER_SECOND = 100.0f;

    glm::vec3 angle{0.0f};

    std::string TypeName() const override { return "Rotate"; }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
