#pragma once

#include "engine/scene/Component.h"

namespace Vudura {

// Makes its object appear `delayTime` seconds after it is shown, every time it is shown (a
// re-show gives a glimpse of at most 0.01 s before the object hides and waits again). A
// negative delay keeps the object hidden for good. The waiting runs on the engine's delayed
// calls, which fire while the object is hidden.
class Delay : public engine::Component {
public:
    static constexpr const char* SHOW_METHOD = "DelayShow";
    static constexpr const char* REHIDE_METHOD = "DelayReHide";
    static constexpr float REHIDE_DELAY = 0.01f;

    float delayTime = 0.0f;

    void Deserialize(const engine::PropertyReader& reader) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }

private:
    void Show();
    void ReHide();

    // Shown by this component at least once since the last re-hide.
    bool m_bFlag = false;
};

}  // namespace Vudura
