/*
 * Checks the easing curves in three ways: against reference values, against each other, and by
 * varying the extra parameters of the Back and Elastic families. The table drives the first check,
 * so a new curve needs a row there to be covered by it. The other tests look for relations that
 * hold whatever the exact numbers, such as an In curve being its Out curve turned about the
 * centre.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/tween/Easing.h"

using namespace engine;

namespace {

// Two points are needed because every InOut curve passes through 0.5 at the half; only the quarter
// value tells those curves apart.
struct CurveCase {
    Ease ease;
    const char* name;
    float quarter;  // value at t = 0.25
    float half;     // value at t = 0.5
};

// Reference values worked out from the textbook formulas (Back overshoot 1.70158, Elastic
// amplitude 1 with period 0.3, or 0.45 for InOut).
const CurveCase kCurves[] = {
    {Ease::Linear, "Linear", 0.25f, 0.5f},
    {Ease::InSine, "InSine", 0.0761205f, 0.2928932f},
    {Ease::OutSine, "OutSine", 0.3826834f, 0.7071068f},
    {Ease::InOutSine, "InOutSine", 0.1464466f, 0.5f},
    {Ease::InQuad, "InQuad", 0.0625f, 0.25f},
    {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f},
    {Ease::InCubic, "InCubic", 0.015625f, 0.125f},
    {Ease::OutCubic, "OutCubic", 0.578125f, 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f},
    {Ease::InQuart, "InQuart", 0.00390625f, 0.0625f},
    {Ease::OutQuart, "OutQuart", 0.6835938f, 0.9375f},
    {Ease::InOutQuart, "InOutQuart", 0.03125f, 0.5f},
    {Ease::InQuint, "InQuint", 0.0009765625f, 0.03125f},
    {Ease::OutQuint, "OutQuint", 0.7626953f, 0.96875f},
    {Ease::InOutQuint, "InOutQuint", 0.015625f, 0.5f},
    {Ease::InExpo, "InExpo", 0.005524272f, 0.03125f},
    {Ease::OutExpo, "OutExpo", 0.8232233f, 0.96875f},
    {Ease::InOutExpo, "InOutExpo", 0.015625f, 0.5f},
    {Ease::InCirc, "InCirc", 0.03175416f, 0.1339746f},
    {Ease::OutCirc, "OutCirc", 0.6614378f, 0.8660254f},
    {Ease::InOutCirc, "InOutCirc", 0.0669873f, 0.5f},
    {Ease::InBack, "InBack", -0.06413656f, -0.0876975f},
    {Ease::OutBack, "OutBack", 0.8174097f, 1.087697f},
    {Ease::InOutBack, "InOutBack", -0.09968184f, 0.5f},
    {Ease::InElastic, "InElastic", -0.005524272f, -0.015625f},
    {Ease::OutElastic, "OutElastic", 0.9116117f, 1.015625f},
    {Ease::InOutElastic, "InOutElastic", 0.01196944f, 0.5f},
    {Ease::InBounce, "InBounce", 0.02734375f, 0.234375f},
    {Ease::OutBounce, "OutBounce", 0.4726562f, 0.765625f},
    {Ease::InOutBounce, "InOutBounce", 0.1171875f, 0.5f},
};

}  // namespace

TEST(TweenEasing, EveryCurveStartsAtZeroEndsAtOneAndPassesItsReferencePoints) {
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(c.name);
        // The ends are held to a tighter check than the points between. The plain InExpo formula,
        // 2^(10(t - 1)), gives about 0.001 at t = 0, which would fail here.
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.quarter, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    }
}

TEST(TweenEasing, InCurvesMirrorTheirOutCurves) {
    const Ease pairs[][2] = {{Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},
                             {Ease::InCubic, Ease::OutCubic}, {Ease::InQuart, Ease::OutQuart},
                             {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
                             {Ease::InCirc, Ease::OutCirc},   {Ease::InBack, Ease::OutBack},
                             {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
    for (const auto& p : pairs)
        for (float t : {0.1f, 0.3f, 0.7f, 0.9f})
            EXPECT_NEAR(Easing::Evaluate(p[0], t), 1.0f - Easing::Evaluate(p[1], 1.0f - t), 1e-5f) << "t=" << t;
}

// InBack is t^2 * ((s + 1) * t - s) for overshoot s. At t = 0.5 the default s gives 0.25 *
// (1.35079 - 1.70158), about -0.0877 as in the table, while s = 0 leaves t^3.
TEST(TweenEasing, BackOvershootParameterShapesTheCurve) {
    // Without overshoot the Back curves are the cubic ones.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);
    // A larger overshoot dips further below zero.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, 3.0f), Easing::Evaluate(Ease::InBack, 0.3f));
    EXPECT_FLOAT_EQ(Easing::DefaultParam(Ease::OutBack), 1.70158f);
}

TEST(TweenEasing, ElasticAmplitudeAndPeriodChangeTheSwing) {
    // No parameters here, then the explicit amplitude 1 and period 0.3 below: equal results pin
    // down the defaults.
    const float usual = Easing::Evaluate(Ease::OutElastic, 0.3f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutElastic, 0.3f, 1.0f, 0.3f), usual);
    // At t = 0.3 the usual period sits in a trough at 0.875, while a period of 0.6 is at a crest
    // of 1.125, so the two are well apart.
    EXPECT_GT(std::fabs(Easing::Evaluate(Ease::OutElastic, 0.3f, 1.0f, 0.6f) - usual), 0.01f);
    // A bigger amplitude swings further past the end.
    float peakUsual = 0.0f, peakBig = 0.0f;
    // Searches the whole curve for its highest point, since at one fixed t either swing might be
    // in a trough. The ends are left out because they are fixed at 0 and 1.
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        peakUsual = std::max(peakUsual, Easing::Evaluate(Ease::OutElastic, t, 1.0f));
        peakBig = std::max(peakBig, Easing::Evaluate(Ease::OutElastic, t, 2.0f));
    }
    EXPECT_GT(peakBig, peakUsual);
    // For the Elastic curves the first parameter is the amplitude; for the Back curves it is the
    // overshoot.
    EXPECT_FLOAT_EQ(Easing::DefaultParam(Ease::InElastic), 1.0f);
}
