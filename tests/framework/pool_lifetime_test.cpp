#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "framework/timing/TimerCountHelper.h"
#include "pool_fixture.h"

using engine::GameObject;
using engine::Ref;
using pooltest::PoolTest;

TEST_F(PoolTest, TheSweepCountsIdleTimeFromTheLastHandOut) {
    auto pool = MakePool("Card3DPool", pooltest::BLOCK, 120.0f);
    Ref<GameObject> heldLong(pool->Spawn());  // handed out at 0
    RunUntil(100.0f);
    Ref<GameObject> heldShort(pool->Spawn());  // handed out at 100
    RunUntil(101.0f);
    pool->UnSpawn(heldShort.Get());
    RunUntil(119.0f);
    pool->UnSpawn(heldLong.Get());

    // Sweeps run every 5 s; the one at 120 s finds the first object idle and 120 s past its
    // hand-out, though it came back only a second ago.
    RunUntil(119.75f);
    EXPECT_TRUE(Alive(heldLong));
    RunUntil(120.25f);
    EXPECT_FALSE(Alive(heldLong));
    EXPECT_EQ(pool->nPoolCount(), 1);

    RunUntil(219.75f);
    EXPECT_TRUE(Alive(heldShort));
    RunUntil(220.25f);
    EXPECT_FALSE(Alive(heldShort));
    EXPECT_EQ(pool->nPoolCount(), 0);
}

TEST_F(PoolTest, TheSweepSparesObjectsInUseAndRunsOnGameTime) {
    auto pool = MakePool("Card3DPool", pooltest::BLOCK, 10.0f);
    Ref<GameObject> inUse(pool->Spawn());
    Ref<GameObject> idle(pool->Spawn());
    pool->UnSpawn(idle.Get());

    // With the clock stopped no sweep comes due, however much real time passes.
    engine::Time::SetTimeScale(0.0f);
    RunUntil(30.0f);
    EXPECT_TRUE(Alive(idle));
    engine::Time::SetTimeScale(1.0f);
    engine->StepSeconds(5.25f, DT);
    EXPECT_FALSE(Alive(idle));
    EXPECT_TRUE(Alive(inUse));
}

TEST_F(PoolTest, ClearPoolUnregistersStopsTheSweepAndDestroysEveryObject) {
    auto pool = MakePool("Card3DPool", pooltest::BLOCK, 10.0f);
    Ref<GameObject> inUse(pool->Spawn());
    Ref<GameObject> idle(pool->Spawn());
    pool->UnSpawn(idle.Get());
    int spawned = 0;
    pool->AddListenerSpawnEvent([&](GameObject*) { ++spawned; });
    // Another family of timers must survive the pool's cancel.
    int otherTimer = 0;
    Vudura::TimerCountHelper::In("Other", 1.0f, [&] { ++otherTimer; });

    pool->ClearPool();
    EXPECT_FALSE(Vudura::PoolToolMgr::Ins().HasPool("Card3DPool"));
    EXPECT_EQ(pool->nPoolCount(), 0);
    engine->Step(DT);
    EXPECT_FALSE(inUse.Get());
    EXPECT_FALSE(idle.Get());

    // Still usable, with the template and listener it had, but no sweep any more.
    Ref<GameObject> later(pool->Spawn());
    ASSERT_TRUE(later.Get());
    EXPECT_EQ(spawned, 1);
    pool->UnSpawn(later.Get());
    RunUntil(60.0f);
    EXPECT_TRUE(Alive(later));
    EXPECT_EQ(otherTimer, 1);

    // Until it is started again.
    pool->StartTimer();
    engine->StepSeconds(5.25f, DT);
    EXPECT_FALSE(Alive(later));
}

TEST_F(PoolTest, APoolThatIsGoneSilencesItsSweep) {
    Ref<GameObject> idle;
    {
        auto pool = MakePool("Card3DPool", pooltest::BLOCK, 1.0f);
        idle = pool->Spawn();
        pool->UnSpawn(idle.Get());
        Vudura::PoolToolMgr::Ins().RemovePool("Card3DPool");
    }
    // The sweep it scheduled comes due after the pool is freed, and must not reach it.
    RunUntil(11.0f);
    EXPECT_TRUE(Alive(idle));
    EXPECT_FALSE(idle->activeSelf());
}
