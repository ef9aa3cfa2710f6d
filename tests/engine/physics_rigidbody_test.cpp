#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

constexpr float G = 9.81f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class RigidbodyTest : public ::testing::Test {
protected:
    ~RigidbodyTest() override { Screen::Set(540, 960); }

    static Rigidbody* Body(const glm::vec3& position = {0, 0, 0}) {
        GameObject* go = GameObject::Create("Body");
        go->transform()->SetPosition(position);
        return go->AddComponent<Rigidbody>();
    }
    static float Y(const Rigidbody* body) { return body->transform()->position().y; }

    // Frames of one fixed step each keep the expected values exact.
    void Run(float seconds) { engine.StepSeconds(seconds, 0.02f); }

    Engine engine;
};

}  // namespace

TEST_F(RigidbodyTest, MovesUnderGravityVelocityAndDrag) {
    struct Case {
        const char* name;
        bool useGravity, kinematic;
        glm::vec3 gravity;
        glm::vec3 velocity;
        float drag;
        glm::vec3 after1s;
    };
    const Case cases[] = {
        {"free fall", true, false, {0, -G, 0}, {0, 0, 0}, 0, {0, -G / 2, 0}},
        {"thrown sideways", true, false, {0, -G, 0}, {2, 0, 0}, 0, {2, -G / 2, 0}},
        {"gravity off stays", false, false, {0, -G, 0}, {0, 0, 0}, 0, {0, 0, 0}},
        {"gravity off keeps its velocity", false, false, {0, -G, 0}, {0, 0, 3}, 0, {0, 0, 3}},
        {"kinematic stays", true, true, {0, -G, 0}, {0, 0, 3}, 0, {0, 0, 0}},
        {"world gravity changed", true, false, {1, 0, 0}, {0, 0, 0}, 0, {0.5f, 0, 0}},
        // Each 0.02 s step keeps 98% of the speed: 10 * (1 - 0.98^50) / (1 - 0.98) * 0.02.
        {"drag slows it", false, false, {0, -G, 0}, {0, 0, 10}, 1, {0, 0, 10 * (1 - std::pow(0.98f, 50.0f))}},
    };
    for (const Case& c : cases) {
        Physics::SetGravity(c.gravity);
        Rigidbody* body = Body();
        body->SetUseGravity(c.useGravity);
        body->SetIsKinematic(c.kinematic);
        body->SetDrag(c.drag);
        body->SetVelocity(c.velocity);
        Run(1.0f);
        ExpectNear(body->transform()->position(), c.after1s, 1e-3f, c.name);
        Destroy(body->gameObject());
        engine.Step(0.0f);
    }
}

TEST_F(RigidbodyTest, FollowsScaledTimeInFixedSteps) {
    Rigidbody* body = Body();
    // Frames shorter than the step: nothing moves until a whole step has built up.
    engine.Step(0.015f);
    EXPECT_EQ(Y(body), 0.0f);
    engine.Step(0.005f);
    EXPECT_NEAR(Y(body), -0.5f * G * 0.02f * 0.02f, 1e-6f);

    Time::SetTimeScale(0.0f);
    engine.StepFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(Y(body), -0.5f * G * 0.02f * 0.02f, 1e-6f);

    // Half speed: 2 s of 60 fps frames are 1 s of game time, 50 more steps (which land between
    // frames, not on them).
    Time::SetTimeScale(0.5f);
    engine.StepFrames(120, 1.0f / 60.0f);
    EXPECT_NEAR(Y(body), -0.5f * G * 1.02f * 1.02f, 1e-3f);
}

TEST_F(RigidbodyTest, ALongHitchIsNotCaughtUp) {
    Rigidbody* body = Body();
    engine.Step(5.0f);
    // At most a third of a second is simulated: 16 steps of 0.02 s.
    EXPECT_NEAR(Y(body), -0.5f * G * 0.32f * 0.32f, 1e-4f);
    EXPECT_NEAR(body->velocity().y, -G * 0.32f, 1e-4f);
}

TEST_F(RigidbodyTest, ReleasedFromKinematicFallsFromRest) {
    Rigidbody* body = Body();
    Run(0.5f);
    ASSERT_LT(body->velocity().y, -4.0f);

    // Caught mid-fall and carried back up by game code, as a tween moves a block.
    body->SetIsKinematic(true);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    body->SetVelocity({0, -50, 0});
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    body->transform()->SetPosition({0, 10, 0});
    Run(0.2f);
    EXPECT_EQ(Y(body), 10.0f);

    body->SetIsKinematic(false);
    Run(0.2f);
    EXPECT_NEAR(Y(body), 10.0f - 0.5f * G * 0.04f, 1e-4f);
}

TEST_F(RigidbodyTest, SleepsBelowTheFloorAndWakesWhenMovedBack) {
    Physics::SetSleepBelowY(-10.0f);
    Rigidbody* body = Body();
    Run(3.0f);
    ASSERT_TRUE(body->IsSleeping());
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    const float restingAt = Y(body);
    // It fell asleep on the first step below the floor, not long after.
    EXPECT_LT(restingAt, -10.0f);
    EXPECT_GT(restingAt, -10.5f);
    Run(1.0f);
    EXPECT_EQ(Y(body), restingAt);

    body->transform()->SetPosition({0, 0, 0});
    Run(0.2f);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_NEAR(Y(body), -0.5f * G * 0.04f, 1e-4f);
}

TEST_F(RigidbodyTest, MovedWhileHiddenWakesWhenShownAgain) {
    Physics::SetSleepBelowY(-1.0f);
    Rigidbody* body = Body();
    Run(1.0f);
    ASSERT_TRUE(body->IsSleeping());
    // Given back to a pool, put back on the board, shown again.
    body->gameObject()->SetActive(false);
    body->transform()->SetPosition({0, 5, 0});
    body->gameObject()->SetActive(true);
    Run(0.2f);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_NEAR(Y(body), 5.0f - 0.5f * G * 0.04f, 1e-4f);
}

// The view rule puts a released block to sleep once it is well out of sight, long before the
// height floor; a second camera that still sees the fall keeps it going.
TEST_F(RigidbodyTest, SleepsOnceBelowEveryCamerasView) {
    Screen::Set(540, 960);
    // At 10 in front of a camera at height h, the bottom edge of a 60 degree view is at
    // h - 10 * tan(30); with the 20 unit margin the body sleeps just under that minus 20.
    const float underView = -10.0f * std::tan(glm::radians(30.0f)) - 20.0f;
    struct Case {
        const char* name;
        std::vector<float> cameraHeights;
        float sleepsJustBelow;
    };
    const Case cases[] = {
        {"one camera", {0}, underView},
        {"a lower camera still sees it", {0, -40}, -40 + underView},
        {"no camera: only the floor", {}, -200.0f},
    };
    for (const Case& c : cases) {
        std::vector<GameObject*> cameras;
        for (float h : c.cameraHeights) {
            GameObject* go = GameObject::Create("Camera");
            go->AddComponent<Camera>();
            go->transform()->SetPosition({0, h, -10});
            cameras.push_back(go);
        }
        Rigidbody* body = Body();
        float lastAwake = 0.0f;
        for (int frame = 0; frame < 400 && !body->IsSleeping(); ++frame) {
            lastAwake = Y(body);
            engine.Step(0.02f);
        }
        ASSERT_TRUE(body->IsSleeping()) << c.name;
        EXPECT_GE(lastAwake, c.sleepsJustBelow) << c.name;
        EXPECT_LT(Y(body), c.sleepsJustBelow) << c.name;
        Destroy(body->gameObject());
        for (GameObject* go : cameras) Destroy(go);
        engine.Step(0.0f);
    }
}

TEST_F(RigidbodyTest, ForcesAndSpin) {
    struct Case {
        const char* name;
        ForceMode mode;
        glm::vec3 force;
        glm::vec3 velocityAfterOneStep;
    };
    // Mass 2, no gravity.
    const Case cases[] = {
        {"impulse divides by mass", ForceMode::Impulse, {4, 0, 0}, {2, 0, 0}},
        {"velocity change ignores mass", ForceMode::VelocityChange, {4, 0, 0}, {4, 0, 0}},
        {"force acts over one step", ForceMode::Force, {100, 0, 0}, {1, 0, 0}},
        {"acceleration acts over one step, mass ignored", ForceMode::Acceleration, {100, 0, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        Rigidbody* body = Body();
        body->SetUseGravity(false);
        body->SetMass(2.0f);
        body->AddForce(c.force, c.mode);
        engine.Step(0.02f);
        ExpectNear(body->velocity(), c.velocityAfterOneStep, 1e-4f, c.name);
        engine.Step(0.02f);
        ExpectNear(body->velocity(), c.velocityAfterOneStep, 1e-4f, std::string(c.name) + ", once only");
        Destroy(body->gameObject());
        engine.Step(0.0f);
    }

    // Half a turn a second about y, without angular drag: after a second it faces back.
    Rigidbody* spinner = Body();
    spinner->SetUseGravity(false);
    spinner->SetAngularDrag(0.0f);
    spinner->SetAngularVelocity({0, glm::pi<float>(), 0});
    Run(1.0f);
    ExpectNear(spinner->transform()->forward(), {0, 0, -1}, 1e-3f, "spun half a turn");

    ScopedLogCapture log;
    spinner->SetMass(0.0f);
    EXPECT_FLOAT_EQ(spinner->mass(), 1.0f);  // the default stays
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "mass"));
}

TEST_F(RigidbodyTest, ReadsItsSwitchesFromTemplateData) {
    // The block body's set-up: no gravity, kinematic, until it is eliminated.
    const PropertyReader::Json block = PropertyReader::Json::parse(
        R"({"mass": 3, "drag": 0.5, "useGravity": false, "isKinematic": true})");
    Rigidbody* body = Body({0, 4, 0});
    body->Deserialize(PropertyReader(block, "BodyRigidbody", nullptr));
    EXPECT_FLOAT_EQ(body->mass(), 3.0f);
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
    Run(0.5f);
    EXPECT_EQ(Y(body), 4.0f);

    // Eliminated: dynamic with gravity, so it falls.
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    Run(0.5f);
    EXPECT_LT(Y(body), 4.0f - 0.5f);
}
