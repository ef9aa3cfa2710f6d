#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Clips the element's children (drawing and the pointer) to its rect; needs no graphic of its own.
class RectMask2D final : public Component {
public:
    std::string TypeName() const override { return "RectMask2D"; }
    void Deserialize(const PropertyReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
