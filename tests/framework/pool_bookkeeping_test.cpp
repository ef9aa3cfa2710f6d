#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "pool_fixture.h"

using engine::GameObject;
using engine::Ref;
using pooltest::PoolTest;

// The pool finds idle entries and objects without walking its list; these cases pin that the
// shortcuts agree with the list: order of reuse, objects gone behind the pool's back, and flags
// flipped on an entry directly.

TEST_F(PoolTest, ObjectsGivenBackInAnyOrderComeBackInListOrder) {
    auto pool = MakePool();
    std::vector<GameObject*> made;
    for (int i = 0; i < 40; ++i) made.push_back(pool->Spawn());
    std::vector<GameObject*> shuffled = made;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    // Every second one in shuffled order goes back, then the rest.
    for (size_t i = 0; i < shuffled.size(); i += 2) ASSERT_TRUE(pool->UnSpawn(shuffled[i]));
    for (size_t i = 1; i < shuffled.size(); i += 2) ASSERT_TRUE(pool->UnSpawn(shuffled[i]));

    std::vector<GameObject*> again;
    for (size_t i = 0; i < made.size(); ++i) again.push_back(pool->Spawn());
    EXPECT_EQ(again, made);
    EXPECT_EQ(pool->nPoolCount(), 40);
}

TEST_F(PoolTest, AnIdleObjectDestroyedThisFrameIsPassedOver) {
    auto pool = MakePool();
    GameObject* a = pool->Spawn();
    GameObject* b = pool->Spawn();
    GameObject* c = pool->Spawn();
    for (GameObject* obj : {a, b, c}) pool->UnSpawn(obj);
    // Still in memory until the end of the frame, but on its way out.
    engine::Destroy(a);
    EXPECT_EQ(pool->nPoolCount(), 2);
    EXPECT_EQ(pool->GetPoolObj(a), nullptr);

    EXPECT_EQ(pool->Spawn(), b);
    EXPECT_EQ(pool->Spawn(), c);
    GameObject* fresh = pool->Spawn();
    EXPECT_NE(fresh, a);
    EXPECT_EQ(pool->nPoolCount(), 3);
}

TEST_F(PoolTest, AnObjectInUseDestroyedFromOutsideIsNoLongerThePools) {
    auto pool = MakePool();
    GameObject* kept = pool->Spawn();
    GameObject* lost = pool->Spawn();
    std::vector<GameObject*> returned;
    pool->AddListenerUnSpawnEvent([&](GameObject* obj) { returned.push_back(obj); });
    engine::Destroy(lost);

    engine::ScopedLogCapture log;
    EXPECT_FALSE(pool->UnSpawn(lost));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Not Have !!!!!!!!"));
    pool->UnSpawnAll();
    EXPECT_EQ(returned, std::vector<GameObject*>{kept});
    EXPECT_EQ(pool->nPoolCount(), 1);
}

TEST_F(PoolTest, ANewObjectAtTheAddressOfOneThatWentIsTrackedAsNew) {
    auto pool = MakePool();
    GameObject* lost = pool->Spawn();
    engine::Destroy(lost);
    engine->Step(DT);
    // The allocator tends to hand the freed block straight back, so the new copy often sits
    // where the old one did; the pool must not confuse the two either way.
    GameObject* fresh = pool->Spawn();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(pool->nPoolCount(), 1);
    const Vudura::PoolObj* entry = pool->GetPoolObj(fresh);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Obj(), fresh);
    EXPECT_TRUE(entry->BIsUse());
    EXPECT_TRUE(pool->UnSpawn(fresh));
    EXPECT_EQ(pool->Spawn(), fresh);
    EXPECT_EQ(pool->nPoolCount(), 1);
}

TEST_F(PoolTest, FlippingAnEntrysFlagDirectlyDecidesWhatSpawnHandsOut) {
    auto pool = MakePool();
    GameObject* a = pool->Spawn();
    GameObject* b = pool->Spawn();
    pool->UnSpawn(a);

    // Marked in use by hand: no longer idle, so not handed out.
    pool->GetPoolObj(a)->SetBIsUse(true);
    GameObject* c = pool->Spawn();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);

    // Marked idle by hand: the first idle entry again.
    pool->GetPoolObj(b)->SetBIsUse(false);
    pool->GetPoolObj(a)->SetBIsUse(false);
    EXPECT_EQ(pool->Spawn(), a);
    EXPECT_EQ(pool->Spawn(), b);
    EXPECT_EQ(pool->nPoolCount(), 3);
}

TEST_F(PoolTest, EntriesTheSweepOrDestroyPoolInstanceRemovedAreNeverHandedOut) {
    auto pool = MakePool("Card3DPool", pooltest::BLOCK, 10.0f);
    Ref<GameObject> old(pool->Spawn());
    Ref<GameObject> direct(pool->Spawn());
    RunUntil(8.0f);
    GameObject* recent = pool->Spawn();
    pool->UnSpawn(old.Get());
    pool->UnSpawn(direct.Get());
    pool->UnSpawn(recent);
    EXPECT_TRUE(pool->DestroyPoolInstance(pool->GetPoolObj(direct.Get())));
    // The sweep at 10 s finds the first object idle and 10 s past its hand-out.
    RunUntil(10.25f);
    EXPECT_FALSE(Alive(old));
    EXPECT_FALSE(Alive(direct));

    EXPECT_EQ(pool->nPoolCount(), 1);
    EXPECT_EQ(pool->Spawn(), recent);
    GameObject* fresh = pool->Spawn();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, recent);
    EXPECT_EQ(pool->nPoolCount(), 2);
}

TEST_F(PoolTest, ACopyMadeIdleAfterClearPoolIsTheNextHandedOut) {
    auto pool = MakePool();
    GameObject* before = pool->Spawn();
    pool->UnSpawn(before);
    pool->ClearPool();
    EXPECT_EQ(pool->nPoolCount(), 0);
    EXPECT_EQ(pool->GetPoolObj(before), nullptr);

    GameObject* idle = pool->CreatePoolInstance(false);
    ASSERT_TRUE(idle);
    EXPECT_EQ(pool->Spawn(), idle);
    EXPECT_EQ(pool->nPoolCount(), 1);
}
