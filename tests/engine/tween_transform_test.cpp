/*
 * Starts transform tweens through Tweens, steps an Engine by hand for chosen times and compares
 * the position, scale or rotation it finds with worked-out values. The fixture gives each test its
 * own engine and one object; tweens write to that object's Transform during Step, and the test
 * reads it back. Where the whole motion matters, the transform is sampled after every frame until
 * the tween's handle turns inactive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Same rotation (q and -q included) within `degrees`.
::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b, float degrees = 0.05f) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, hence
    // the factor 2 below. The absolute value makes q and -q equal, and the cap at 1 keeps rounding
    // from handing acos a value for which it returns NaN.
    const float dot = std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
    const float apart = glm::degrees(2.0f * std::acos(dot));
    if (apart <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations " << apart << " degrees apart";
}

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(eps)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

glm::quat Yaw(float degrees) { return Transform::EulerToQuat({0.0f, degrees, 0.0f}); }

class TweenTransformTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the engine exists before the object is
    // created, and the object before its transform is read.
    TweenTransformTest() : object(GameObject::Create("Block")), t(object->transform()) {}

    Engine engine;
    GameObject* object;
    Transform* t;
};

// Records a transform's local position every frame of a tween's life.
std::vector<glm::vec3> TrackPosition(Engine& engine, Transform* t, const Tween& tween, float frame = 1.0f / 64) {
    std::vector<glm::vec3> path;
    // An inactive tween gives an empty path; the last entry is the position after the step that
    // ended it. The cap keeps a tween that never ends from hanging the test.
    for (int i = 0; i < 10000 && tween.IsActive(); ++i) {
        engine.Step(frame);
        path.push_back(t->localPosition());
    }
    return path;
}

}  // namespace

TEST_F(TweenTransformTest, MovesWorkInWorldOrLocalSpaceAndOnOneAxis) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    object->SetParent(parent, false);
    // The target is in world space: with the parent at x = 10, world (10, 5, 0) is local (0, 5,
    // 0).
    Tweens::Move(t, {10.0f, 5.0f, 0.0f}, 1.0f);
    engine.Step(1.0f);
    EXPECT_TRUE(Near(t->localPosition(), {0.0f, 5.0f, 0.0f}));

    Tweens::LocalMove(t, {1.0f, 2.0f, 3.0f}, 1.0f);
    engine.Step(1.0f);
    EXPECT_TRUE(Near(t->localPosition(), {1.0f, 2.0f, 3.0f}));

    Tweens::LocalMoveY(t, 8.0f, 1.0f).SetEase(Ease::Linear);
    engine.Step(0.5f);
    // The tween is half way, with y at 5. If it wrote whole vectors worked out from its start,
    // this x would be lost by the end.
    t->SetLocalPosition({-4.0f, t->localPosition().y, 3.0f});  // x is someone else's
    engine.Step(0.5f);
    EXPECT_TRUE(Near(t->localPosition(), {-4.0f, 8.0f, 3.0f}));

    Tweens::MoveX(t, 20.0f, 1.0f);
    engine.Step(1.0f);
    EXPECT_NEAR(t->position().x, 20.0f, 1e-4f);
    EXPECT_NEAR(t->position().y, 8.0f, 1e-4f);
}

TEST_F(TweenTransformTest, ScalesUniformlyOrPerAxis) {
    Tweens::Scale(t, 0.2f, 0.2f);
    engine.Step(0.25f);
    EXPECT_TRUE(Near(t->localScale(), glm::vec3(0.2f)));
    Tweens::Scale(t, glm::vec3(1.0f, 2.0f, 3.0f), 0.5f).SetEase(Ease::Linear);
    // Half of 0.5 s, starting from 0.2: x = 0.2 + 0.8 / 2 = 0.6, y = 0.2 + 1.8 / 2 = 1.1, z = 0.2
    // + 2.8 / 2 = 1.6.
    engine.Step(0.25f);
    EXPECT_TRUE(Near(t->localScale(), {0.6f, 1.1f, 1.6f}));
}

TEST_F(TweenTransformTest, RotationToATargetTakesTheShortestWayRound) {
    t->SetLocalRotation(Yaw(350.0f));
    // From 350 to 10 is 20 degrees forwards or 340 backwards. The short way covers 5 degrees per
    // quarter second: 355, then 360, then 10.
    Tweens::LocalRotate(t, glm::vec3(0.0f, 10.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    engine.Step(0.25f);
    EXPECT_TRUE(SameRotation(t->localRotation(), Yaw(355.0f)));
    engine.Step(0.25f);
    EXPECT_TRUE(SameRotation(t->localRotation(), Yaw(0.0f)));  // through 0, not back through 180
    engine.Step(0.5f);
    EXPECT_TRUE(SameRotation(t->localRotation(), Yaw(10.0f)));
}

TEST_F(TweenTransformTest, EulerRotationsMayPass360) {
    // FastBeyond360 keeps the full turns: 720 degrees in 1 s is at 180 after a quarter, and ends
    // two turns on, where it began.
    Tweens::LocalRotate(t, glm::vec3(0.0f, 720.0f, 0.0f), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    engine.Step(0.25f);
    EXPECT_TRUE(SameRotation(t->localRotation(), Yaw(180.0f)));
    engine.Step(0.75f);
    EXPECT_TRUE(SameRotation(t->localRotation(), Yaw(0.0f)));

    t->SetLocalRotation(Yaw(30.0f));
    // 30 + 450 = 480, which is 120 after one full turn; half way is 30 + 225 = 255.
    Tweens::LocalRotateBy(t, glm::vec3(0.0f, 450.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    engine.Step(0.5f);
    EXPECT_TRUE(SameRotation(t->localRotation(), Yaw(30.0f + 225.0f)));
    engine.Step(0.5f);
    EXPECT_TRUE(SameRotation(t->localRotation(), Yaw(120.0f)));

    // The same target the shortest way does not move at all.
    Tweens::LocalRotate(t, glm::vec3(0.0f, 120.0f + 720.0f, 0.0f), 1.0f);
    engine.Step(0.5f);
    EXPECT_TRUE(SameRotation(t->localRotation(), Yaw(120.0f)));
}

TEST_F(TweenTransformTest, BlendableRotationsAddUp) {
    Tweens::BlendableLocalRotateBy(t, {0.0f, 90.0f, 0.0f}, 1.0f);
    // This one gives its full 45 by 0.5 s, the other its 90 by 1 s, and the drag adds 30: 165.
    // That works only if each tween adds its own change and does not write an absolute rotation.
    Tweens::BlendableLocalRotateBy(t, {0.0f, 45.0f, 0.0f}, 0.5f);
    engine.Step(0.5f);
    t->Rotate({0.0f, 1.0f, 0.0f}, 30.0f);  // a drag in between keeps its share
    engine.Step(0.5f);
    EXPECT_TRUE(SameRotation(t->localRotation(), Yaw(165.0f)));

    Tweens::BlendableRotateBy(t, {90.0f, 0.0f, 0.0f}, 1.0f);
    engine.Step(1.0f);
    EXPECT_TRUE(SameRotation(t->rotation(), Transform::EulerToQuat({90.0f, 0.0f, 0.0f}) * Yaw(165.0f)));
}

TEST_F(TweenTransformTest, ShakeStaysWithinItsStrengthFadesAndEndsWhereItBegan) {
    const glm::vec3 start(1.0f, 2.0f, 3.0f);
    // A start away from the origin tells a return to the start apart from a return to zero.
    t->SetLocalPosition(start);
    const Tween shake = Tweens::ShakePosition(t, 1.0f, 0.5f, 20, 90.0f, true);
    const std::vector<glm::vec3> path = TrackPosition(engine, t, shake);
    ASSERT_FALSE(path.empty());
    const size_t quarter = path.size() / 4;
    float early = 0.0f, late = 0.0f;  // farthest reach in the first and in the last quarter
    for (size_t i = 0; i < path.size(); ++i) {
        const float off = glm::length(path[i] - start);
        EXPECT_LE(off, 0.5f + 1e-4f);
        if (i < quarter) early = std::max(early, off);
        if (i >= path.size() - quarter) late = std::max(late, off);
    }
    // Half the strength is asked of the first quarter, so a shake that hardly moves fails too.
    EXPECT_GT(early, 0.25f);
    EXPECT_LT(late, early);
    EXPECT_TRUE(Near(t->localPosition(), start, 1e-6f));
}

TEST_F(TweenTransformTest, ShakesRepeatExactlyForTheSameSeed) {
    auto run = [](std::uint32_t seed) {
        Engine e;
        Transform* tr = GameObject::Create("Shaken")->transform();
        Tweens::SetRandomSeed(seed);
        return TrackPosition(e, tr, Tweens::ShakePosition(tr, 0.5f, glm::vec3(1.0f, 1.0f, 0.0f), 10, 45.0f, false));
    };
    const std::vector<glm::vec3> first = run(7), again = run(7), other = run(8);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    // No strength on z: the shake stays in its plane, and still swings out to full strength.
    float reach = 0.0f;
    for (const glm::vec3& p : first) {
        EXPECT_EQ(p.z, 0.0f);
        reach = std::max(reach, glm::length(p));
    }
    EXPECT_GT(reach, 0.95f);
}

TEST_F(TweenTransformTest, RotationAndScaleShakesReturnToTheStart) {
    t->SetLocalRotation(Yaw(40.0f));
    t->SetLocalScale(glm::vec3(2.0f));
    const Tween spin = Tweens::ShakeRotation(t, 1.0f, glm::vec3(25.0f), 30, 45.0f, true);
    Tweens::ShakeScale(t, 1.0f, glm::vec3(0.2f), 5, 25.0f, true);
    bool moved = false;
    while (spin.IsActive()) {
        engine.Step(1.0f / 64);
        // Stays true once a frame is more than 1 degree off; without it, a shake that does nothing
        // would pass the checks below.
        moved = moved || !SameRotation(t->localRotation(), Yaw(40.0f), 1.0f);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(SameRotation(t->localRotation(), Yaw(40.0f), 1e-3f));
    EXPECT_TRUE(Near(t->localScale(), glm::vec3(2.0f), 1e-5f));
}

TEST_F(TweenTransformTest, PunchReachesOutAndSpringsBackToTheStart) {
    struct PunchCase {
        float elasticity;
        bool passesStart;
    };
    // Elasticity 1 has to swing past the start to below -1, while 0 must not; both have to reach
    // the full 20 first.
    for (const PunchCase c : {PunchCase{1.0f, true}, PunchCase{0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        t->SetLocalPosition(glm::vec3(0.0f));
        const Tween punch = Tweens::PunchPosition(t, {0.0f, 20.0f, 0.0f}, 1.0f, 6, c.elasticity);
        float highest = 0.0f, lowest = 0.0f;
        for (const glm::vec3& p : TrackPosition(engine, t, punch)) {
            highest = std::max(highest, p.y);
            lowest = std::min(lowest, p.y);
            EXPECT_EQ(p.x, 0.0f);
        }
        // The path is sampled once per frame, so the true peak can fall between two samples; hence
        // the wide tolerance.
        EXPECT_NEAR(highest, 20.0f, 0.5f);
        EXPECT_EQ(lowest < -1.0f, c.passesStart);
        EXPECT_TRUE(Near(t->localPosition(), glm::vec3(0.0f), 1e-6f));
    }
}

TEST_F(TweenTransformTest, PunchedScaleAndRotationReturnToTheStart) {
    Tweens::PunchScale(t, {0.5f, 0.5f, 0.0f}, 0.8f, 3, 1.0f);
    const Tween turn = Tweens::PunchRotation(t, {0.0f, 0.0f, 30.0f}, 0.8f);
    engine.Step(0.2f);
    EXPECT_GT(t->localScale().x, 1.1f);
    EXPECT_EQ(t->localScale().z, 1.0f);
    while (turn.IsActive()) engine.Step(1.0f / 64);
    EXPECT_TRUE(Near(t->localScale(), glm::vec3(1.0f), 1e-6f));
    EXPECT_TRUE(SameRotation(t->localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 1e-3f));
}

TEST_F(TweenTransformTest, NoTransformStartsNothing) {
    // The capture has to be open before the call, as the error is logged during it.
    ScopedLogCapture log;
    const Tween none = Tweens::Move(nullptr, glm::vec3(1.0f), 1.0f);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no transform given"));
}
