#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Clips the element's children (drawing and the pointer) to its rect. The element's own graphic
// shows only when showMaskGraphic is on; it still takes the pointer either way.
class Mask final : public Component {
public:
    bool showMaskGraphic() const { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { m_showMaskGraphic = show; }

    std::string TypeName() const override { return "Mask"; }
    void Deserialize(const PropertyReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    bool m_showMaskGraphic = true;
};

}  // namespace engine
