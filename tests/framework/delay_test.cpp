#include "framework/timing/Delay.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::Time;
using Vudura::Delay;

// Finer than the 0.01 s re-hide, and exact in binary.
constexpr float DT = 1.0f / 128.0f;

class DelayTest : public ::testing::Test {
protected:
    Delay* MakePanel(float delayTime) {
        panel = engine::GameObject::Create("Panel");
        Delay* delay = panel->AddComponent<Delay>();
        delay->delayTime = delayTime;
        return delay;
    }

    // Steps until the panel's visibility is `visible`; the game time it happened, or -1.
    float StepUntilVisible(bool visible, float limit = 5.0f) {
        const float end = Time::time() + limit;
        while (Time::time() < end) {
            engine.Step(DT);
            if (panel->activeSelf() == visible) return Time::time();
        }
        return -1.0f;
    }

    engine::Engine engine;
    engine::GameObject* panel = nullptr;
};

TEST_F(DelayTest, ObjectAppearsDelayTimeAfterEachShow) {
    MakePanel(1.0f);
    EXPECT_EQ(StepUntilVisible(false), DT);  // hidden as soon as it starts

    const float shown = StepUntilVisible(true);
    EXPECT_GE(shown, 1.0f);
    EXPECT_LE(shown, 1.0f + 2 * DT);

    engine.StepSeconds(1.0f, DT);
    panel->SetActive(false);
    engine.StepSeconds(0.5f, DT);
    ASSERT_FALSE(panel->activeSelf());

    // Shown again by someone else: a glimpse, then the same wait.
    const float reshown = Time::time();
    panel->SetActive(true);
    const float rehidden = StepUntilVisible(false);
    EXPECT_GE(rehidden - reshown, 0.01f);
    EXPECT_LE(rehidden - reshown, 0.01f + 2 * DT);

    const float visibleAgain = StepUntilVisible(true);
    EXPECT_GE(visibleAgain - rehidden, 1.0f - DT);
    EXPECT_LE(visibleAgain - rehidden, 1.0f + 2 * DT);
    engine.StepSeconds(2.0f, DT);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(DelayTest, NegativeDelayKeepsTheObjectHiddenAndZeroNeverHidesIt) {
    MakePanel(-1.0f);
    engine::GameObject* hidden = panel;
    MakePanel(0.0f);
    engine::GameObject* immediate = panel;

    for (int i = 0; i < 300; ++i) {
        engine.Step(DT);
        ASSERT_FALSE(hidden->activeSelf()) << "frame " << i;
        ASSERT_TRUE(immediate->activeSelf()) << "frame " << i;
    }
}

TEST_F(DelayTest, TemplatesCreateItByName) {
    std::unique_ptr<engine::Component> created = engine::ComponentRegistry::Create("Delay");
    EXPECT_NE(dynamic_cast<Delay*>(created.get()), nullptr);
}

TEST_F(DelayTest, DelayTimeComesFromTheTemplateData) {
    Delay* delay = MakePanel(0.75f);
    const engine::PropertyReader::Json withTime = {{"delayTime", 2.5}};
    delay->Deserialize(engine::PropertyReader(withTime, "Panel", nullptr));
    EXPECT_FLOAT_EQ(delay->delayTime, 2.5f);

    const engine::PropertyReader::Json without = engine::PropertyReader::Json::object();
    delay->Deserialize(engine::PropertyReader(without, "Panel", nullptr));
    EXPECT_FLOAT_EQ(delay->delayTime, 2.5f);
}

}  // namespace
