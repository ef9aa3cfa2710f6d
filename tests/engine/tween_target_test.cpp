/*
 * Checks how tweens are found and stopped through what they act on: by target, by id, or because
 * the target was destroyed. Killing on request runs OnKill and can finish the tween first; losing
 * the target ends it with no callbacks at all. The fixture counts callbacks, so tests can tell
 * these endings apart. Since Destroy takes effect at the end of a frame, those tests step once
 * more before they expect silence.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Gives a value tween a field inside a component to write to, so a write after the component is
// gone would touch freed memory.
class Gauge : public Component {
public:
    float fill = 0.0f;
};

class TweenTargetTest : public ::testing::Test {
protected:
    // Members are set up in the order they are declared: the engine first, then the objects, then
    // t, which reads block. Moving t above block would read an unset pointer.
    TweenTargetTest()
        : block(GameObject::Create("Block")), other(GameObject::Create("Other")), t(block->transform()) {}

    // Start, update and step callbacks share one counter, as tests only ask whether any of them
    // ran; completes and kills are counted apart.
    Tween& Count(Tween& tween) {
        return tween.OnStart([this] { ++calls; })
            .OnUpdate([this] { ++calls; })
            .OnStepComplete([this] { ++calls; })
            .OnComplete([this] { ++completes; })
            .OnKill([this] { ++kills; });
    }

    Engine engine;
    GameObject* block;
    GameObject* other;
    Transform* t;
    int calls = 0, completes = 0, kills = 0;
};

}  // namespace

TEST_F(TweenTargetTest, KillTweensOfStopsOnlyThatTargetsTweensWhereTheyAre) {
    Tween move = Tweens::LocalMove(t, {4.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Tween scale = Tweens::Scale(t, 3.0f, 1.0f);
    Count(move);
    Count(scale);
    Tween elsewhere = Tweens::LocalMove(other->transform(), {1.0f, 0.0f, 0.0f}, 1.0f);
    engine.Step(0.25f);
    EXPECT_TRUE(Tweens::IsTweening(t));

    EXPECT_EQ(Tweens::KillTweensOf(t), 2);
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(completes, 0);
    engine.Step(1.0f);
    // A quarter of the way to 4 is 1: a plain kill leaves the value where it was, and the later
    // step does not move it.
    EXPECT_NEAR(t->localPosition().x, 1.0f, 1e-4f);
    EXPECT_TRUE(glm::all(glm::equal(other->transform()->localPosition(), glm::vec3(1.0f, 0.0f, 0.0f))));
    EXPECT_FALSE(elsewhere.IsActive());
}

TEST_F(TweenTargetTest, KillTweensOfWithCompleteFinishesThemFirst) {
    Tween move = Tweens::LocalMove(t, {4.0f, 0.0f, 0.0f}, 1.0f);
    Count(move);
    engine.Step(0.25f);
    // With true the target jumps to its end value, and both OnComplete and OnKill run once.
    EXPECT_EQ(Tweens::KillTweensOf(t, true), 1);
    EXPECT_TRUE(glm::all(glm::equal(t->localPosition(), glm::vec3(4.0f, 0.0f, 0.0f))));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTargetTest, KillTweensOfTakesTheSequencesThatMoveTheTarget) {
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMove(other->transform(), glm::vec3(1.0f), 1.0f)).Append(Tweens::Scale(t, 2.0f, 1.0f));
    EXPECT_TRUE(Tweens::IsTweening(t));
    // Only the second child acts on t, yet the whole sequence goes, and it counts as one rather
    // than as its two tweens.
    EXPECT_EQ(Tweens::KillTweensOf(t), 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTargetTest, KillByIdMatchesStringAndNumberIdsApart) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Tween ta = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetId("clock");
    Tween tb = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetId(7);
    Tween tc = Tweens::To([&] { return c; }, [&](float v) { c = v; }, 1.0f, 1.0f).SetId("clock");
    EXPECT_EQ(Tweens::KillById("clock"), 2);
    EXPECT_EQ(Tweens::KillById(8), 0);
    EXPECT_TRUE(tb.IsActive());
    // Id 8 matched nothing and "clock" left this tween alone; completing it on the way out sets b
    // to its end value.
    EXPECT_EQ(Tweens::KillById(7, true), 1);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(ta.IsActive() || tc.IsActive());
}

TEST_F(TweenTargetTest, ADestroyedTargetStopsItsTweensQuietly) {
    // Updates may rightly fire while the block is alive, so the trap is set only once it has gone.
    bool armed = false;
    auto trap = [&armed] {
        if (armed) ADD_FAILURE() << "callback ran after its target was destroyed";
    };
    Tween move = Tweens::LocalMove(t, glm::vec3(5.0f), 1.0f).SetLoops(-1, LoopType::Yoyo);
    move.OnUpdate(trap).OnStepComplete(trap).OnComplete(trap).OnKill(trap);
    // Still in its delay when the block goes, so it covers a tween that has never started.
    Tween late = Tweens::Scale(t, 2.0f, 1.0f).SetDelay(2.0f).OnStart(trap).OnKill(trap);
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMove(other->transform(), glm::vec3(1.0f), 0.5f))
        .Append(Tweens::ShakeRotation(t, 0.5f, 30.0f))
        .AppendCallback(trap)
        .OnComplete(trap)
        .OnKill(trap);
    engine.Step(0.25f);

    Destroy(block);
    engine.Step(0.25f);  // the object goes at the end of this frame
    armed = true;
    // 200 steps of 1/32 s make 6.25 s, well past the delayed tween's 3 s and the sequence's 1 s,
    // so any leftover would have had its turn.
    for (int i = 0; i < 200; ++i) engine.Step(1.0f / 32);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(late.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tweens::Manager()->ActiveCount(), 0);
}

TEST_F(TweenTargetTest, AValueTweenWithALivenessTokenNeverWritesIntoADestroyedComponent) {
    Gauge* gauge = block->AddComponent<Gauge>();
    int writes = 0;
    // The tween sees only two functions and cannot tell whose memory they use. The alive token
    // given to SetTarget is what lets it notice that gauge has gone.
    Tween fill = Tweens::To([gauge] { return gauge->fill; },
                            [gauge, &writes](float v) {
                                ++writes;
                                gauge->fill = v;
                            },
                            1.0f, 1.0f)
                     .SetTarget(gauge, gauge->AliveToken());
    Count(fill);
    engine.Step(0.25f);
    Destroy(gauge);
    engine.Step(0.25f);
    // Counted after the frame that removes the gauge, because the tween may still write during
    // that frame.
    const int before = writes;
    const int callsBefore = calls;
    engine.Step(0.25f);
    engine.Step(1.0f);
    EXPECT_EQ(writes, before);
    EXPECT_EQ(calls, callsBefore);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 0);
    EXPECT_FALSE(fill.IsActive());
}

TEST_F(TweenTargetTest, DestroyingAParentStopsTweensOnItsChildren) {
    GameObject* child = GameObject::Create("Child", block);
    // Loops for ever, so only the loss of the child, destroyed along with its parent, can end it.
    Tween spin = Tweens::LocalRotateBy(child->transform(), {0.0f, 360.0f, 0.0f}, 1.0f).SetLoops(-1);
    engine.Step(0.25f);
    Destroy(block);
    engine.Step(0.25f);
    engine.Step(0.25f);
    EXPECT_FALSE(spin.IsActive());
}

TEST_F(TweenTargetTest, KillingATargetsTweensFromACallbackMidStepIsSafe) {
    // Created before second so that it steps first; the other way round, second would start and
    // update before being killed.
    Tween first = Tweens::LocalMove(t, glm::vec3(1.0f), 0.5f);
    first.OnComplete([this] { Tweens::KillTweensOf(t); });
    Tween second = Tweens::Scale(t, 2.0f, 1.0f);
    Count(second);
    engine.Step(0.5f);  // first completes before second steps this frame
    EXPECT_FALSE(second.IsActive());
    // Only second was given counters, so the kill of first is not included. Zero calls and an
    // unchanged scale show that second never started.
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(t->localScale(), glm::vec3(1.0f));
}
