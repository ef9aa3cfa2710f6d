#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Shape of a tween's progress over one pass, from 0 at the start to 1 at the end.
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Custom,  // a curve given as a function
};

// A designer's own curve: takes the linear progress 0..1, returns the eased one (may overshoot).
using EaseCurve = std::function<float(float)>;

// The easing curves. `param` is the overshoot of the Back family and the amplitude of the
// Elastic family; `period` is the Elastic period (0 picks the usual one for the curve).
class Easing {
public:
    static constexpr float DEFAULT_OVERSHOOT = 1.70158f;
    static constexpr float DEFAULT_AMPLITUDE = 1.0f;

    static float Evaluate(Ease ease, float t, float param, float period = 0.0f);
    // With each family's usual parameter.
    static float Evaluate(Ease ease, float t);
    static float DefaultParam(Ease ease);
};

}  // namespace engine
