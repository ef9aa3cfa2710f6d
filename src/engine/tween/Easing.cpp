/*
 * Maps a tween's linear progress to eased progress. Evaluate settles the two ends first, then
 * picks a formula by ease; the power, elastic and bounce families go through the helpers above it,
 * while the others are computed in place. The in, out and in-out forms of the power and bounce
 * families come from one base curve by mirroring and halving. No state is kept between calls.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;

// Four arcs of the same parabola, each shifted sideways and raised so that neighbours meet at 1.
// At t = 1/d the first arc gives n / (d * d) = 1, and the second starts there with 0.25 + 0.75 =
// 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Amplitudes below 1 would let the curve fall short of its end; they are lifted to 1 with the
// phase that starts the swing at the end value.
void ElasticShape(float& amplitude, float period, float& phase) {
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        phase = period / 4.0f;
    } else {
        // Chosen so that amplitude * sin(phase * 2 * PI / period) is 1, which makes the curves
        // meet their end values. At amplitude 1 this is period / 4, the same as the other branch.
        phase = period / (2.0f * PI) * std::asin(1.0f / amplitude);
    }
}

float InElastic(float t, float amplitude, float period) {
    float phase;
    ElasticShape(amplitude, period, phase);
    // Time now runs from -1 to 0, so the power of two grows to 1 at the end, where the sine equals
    // -1 / amplitude and the result is 1.
    t -= 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - phase) * 2.0f * PI / period));
}

float OutElastic(float t, float amplitude, float period) {
    float phase;
    ElasticShape(amplitude, period, phase);
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - phase) * 2.0f * PI / period) + 1.0f;
}

float InOutElastic(float t, float amplitude, float period) {
    float phase;
    ElasticShape(amplitude, period, phase);
    // Time now runs from -1 to 1: the swing grows before the midpoint and decays after it. Both
    // branches give 0.5 at t = 0, so they join without a jump.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f)
        return -0.5f * amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - phase) * 2.0f * PI / period);
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - phase) * 2.0f * PI / period) * 0.5f + 1.0f;
}

float InPower(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// InPower turned half a circle about the middle: with n = 2, t = 0.5 gives 1 - 0.25 = 0.75.
float OutPower(float t, int n) { return 1.0f - InPower(1.0f - t, n); }

float InOutPower(float t, int n) {
    if (t < 0.5f) return InPower(2.0f * t, n) / 2.0f;
    return 1.0f - InPower(2.0f - 2.0f * t, n) / 2.0f;
}

}  // namespace

float Easing::DefaultParam(Ease ease) {
    switch (ease) {
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return DEFAULT_AMPLITUDE;
        default:
            return DEFAULT_OVERSHOOT;
    }
}

// A period of 0 makes the elastic cases choose their own default.
float Easing::Evaluate(Ease ease, float t) { return Evaluate(ease, t, DefaultParam(ease), 0.0f); }

float Easing::Evaluate(Ease ease, float t, float param, float period) {
    // Every curve starts at 0 and ends at 1 exactly, whatever rounding the formula does.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The same parameter is the overshoot for the Back eases and the amplitude for the Elastic
    // ones; the other curves ignore it.
    const float s = param;
    switch (ease) {
        case Ease::Linear:
        case Ease::Custom:  // the curve itself is applied by the tween
            return t;
        case Ease::InSine: return 1.0f - std::cos(t * PI / 2.0f);
        case Ease::OutSine: return std::sin(t * PI / 2.0f);
        case Ease::InOutSine: return -(std::cos(PI * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        // The formula tends to about 0.001 rather than 0 at the start, so the early return above
        // is what gives an exact 0. OutExpo likewise stops just short of 1.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        // The early returns keep t strictly between 0 and 1 here, so the square roots in the Circ
        // cases get no negative argument.
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f) / 2.0f;
        // Negative while t is below s / (s + 1), which is the pull backwards: with s = 1, t = 0.25
        // gives -0.03125.
        case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((s + 1.0f) * u + s);
        }
        case Ease::InOutBack: {
            // Both halves must use the same scaled overshoot. It cancels out at the midpoint,
            // where u is 1 or -1 and either formula gives 0.5.
            const float s2 = s * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((s2 + 1.0f) * u - s2) / 2.0f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((s2 + 1.0f) * u + s2) + 2.0f) / 2.0f;
        }
        // A period of zero or less selects the default, which also keeps the helper from dividing
        // by zero.
        case Ease::InElastic: return InElastic(t, s, period > 0.0f ? period : 0.3f);
        case Ease::OutElastic: return OutElastic(t, s, period > 0.0f ? period : 0.3f);
        case Ease::InOutElastic: return InOutElastic(t, s, period > 0.0f ? period : 0.45f);
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        // The first half runs the bounce backwards and the second forwards, each at half height: t
        // = 0.25 gives (1 - 0.765625) / 2, about 0.117.
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by an ease value that has no case above; it is treated as linear.
    return t;
}

}  // namespace engine
