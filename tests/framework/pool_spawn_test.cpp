/*
 * Follows a pooled object through Spawn and UnSpawn. Spawn takes the first idle entry in list
 * order, or copies the template when none is idle, stamps the entry with the current time and
 * tells the spawn listener; UnSpawn marks the entry idle, hides the object and tells the other
 * listener, leaving the stamp alone. The entry behind an object is read through GetPoolObj. Time
 * moves only when a test steps the engine, so an expected stamp is the number of frames times 0.25
 * s. The last test covers the variant pool that does not touch visibility.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "framework/res/keepactive/PoolToolMgr.h"
#include "pool_fixture.h"

using engine::GameObject;
using pooltest::PoolTest;

TEST_F(PoolTest, AFreshPoolMakesItsFirstObjectOnTheFirstSpawn) {
    auto pool = MakePool();
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->nPoolCount(), 0);
    EXPECT_EQ(pool->sPoolName(), "Card3DPool");

    // Four frames of 0.25 s put the clock at 1.0, the stamp expected below; spawning at time 0
    // could not tell a stamped entry from an unset one.
    engine->StepFrames(4, DT);
    GameObject* block = pool->Spawn();
    ASSERT_TRUE(block);
    EXPECT_EQ(pool->nPoolCount(), 1);
    // A copy of the template at the scene root, placed as the template is.
    EXPECT_EQ(block->parent(), nullptr);
    EXPECT_EQ(block->transform()->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(block->transform()->localScale(), glm::vec3(2));
    ASSERT_TRUE(block->FindChild("Face"));
    EXPECT_TRUE(block->activeSelf());

    const Vudura::PoolObj* entry = pool->GetPoolObj(block);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->BIsUse());
    EXPECT_FLOAT_EQ(entry->FLastUseTimer, 1.0f);
}

TEST_F(PoolTest, SpawnReusesTheFirstIdleObjectAndShowsItAgain) {
    auto pool = MakePool();
    std::vector<GameObject*> spawned;
    pool->AddListenerSpawnEvent([&](GameObject* obj) { spawned.push_back(obj); });

    GameObject* a = pool->Spawn();
    GameObject* b = pool->Spawn();
    GameObject* c = pool->Spawn();
    ASSERT_NE(a, b);
    // C goes back before A on purpose: a pool that reused the latest or the earliest return would
    // give a different order from one that walks its list.
    EXPECT_TRUE(pool->UnSpawn(c));
    EXPECT_TRUE(pool->UnSpawn(a));
    EXPECT_FALSE(a->activeSelf());

    engine->StepFrames(8, DT);
    // Drops the three notifications from the first spawns, so that the list shows just the reuse.
    spawned.clear();
    // A and C are idle; A comes first in the list, whatever order they were given back in.
    GameObject* again = pool->Spawn();
    EXPECT_EQ(again, a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(spawned, std::vector<GameObject*>{a});
    // Reuse stamps the entry anew: eight frames of 0.25 s make 2.0, where the first hand-out had
    // left 0.
    EXPECT_FLOAT_EQ(pool->GetPoolObj(a)->FLastUseTimer, 2.0f);
    EXPECT_EQ(pool->Spawn(), c);
    EXPECT_EQ(pool->nPoolCount(), 3);

    // Every entry in use: the pool grows by one.
    GameObject* d = pool->Spawn();
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    EXPECT_NE(d, c);
    EXPECT_EQ(pool->nPoolCount(), 4);
}

TEST_F(PoolTest, UnSpawnHidesNotifiesAndKeepsTheHandOutTime) {
    auto pool = MakePool();
    std::vector<GameObject*> returned;
    pool->AddListenerUnSpawnEvent([&](GameObject* obj) { returned.push_back(obj); });

    engine->StepFrames(2, DT);
    GameObject* block = pool->Spawn();
    // The clock reads 0.5 at the hand-out and 1.0 at the return. The stamp must stay 0.5, since
    // the sweep measures age from the hand-out and not from the return.
    engine->StepFrames(2, DT);
    EXPECT_TRUE(pool->UnSpawn(block));
    EXPECT_FALSE(block->activeSelf());
    EXPECT_FALSE(pool->GetPoolObj(block)->BIsUse());
    EXPECT_FLOAT_EQ(pool->GetPoolObj(block)->FLastUseTimer, 0.5f);
    EXPECT_EQ(returned, std::vector<GameObject*>{block});

    // Giving back twice is not caught: hidden again, notified again.
    EXPECT_TRUE(pool->UnSpawn(block));
    EXPECT_EQ(returned.size(), 2u);
    EXPECT_EQ(pool->nPoolCount(), 1);
}

TEST_F(PoolTest, UnSpawnOfAnObjectThePoolDidNotMakeWarnsAndChangesNothing) {
    auto pool = MakePool();
    GameObject* mine = pool->Spawn();
    GameObject* stranger = GameObject::Create("Stranger");
    int returned = 0;
    pool->AddListenerUnSpawnEvent([&](GameObject*) { ++returned; });

    engine::ScopedLogCapture log;
    EXPECT_FALSE(pool->UnSpawn(stranger));
    // Counted before the null call further down, so the single warning belongs to the stranger
    // alone.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1);
    const std::string& line = log.Lines().back().second;
    EXPECT_NE(line.find("Stranger"), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("Not Have !!!!!!!!")) << line;
    EXPECT_FALSE(pool->UnSpawn(nullptr));

    // The refusal must come before any side effect: the stranger stays visible, the pool's own
    // object stays in use and the listener is not called.
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_TRUE(pool->GetPoolObj(mine)->BIsUse());
    EXPECT_EQ(returned, 0);
}

TEST_F(PoolTest, UnSpawnAllGivesBackEveryObjectInUseInListOrder) {
    auto pool = MakePool();
    GameObject* a = pool->Spawn();
    GameObject* b = pool->Spawn();
    GameObject* c = pool->Spawn();
    GameObject* idle = pool->Spawn();
    // Given back before the listener is added, so this object would appear in the list below only
    // if UnSpawnAll returned an idle entry a second time.
    pool->UnSpawn(idle);
    std::vector<GameObject*> returned;
    pool->AddListenerUnSpawnEvent([&](GameObject* obj) { returned.push_back(obj); });

    pool->UnSpawnAll();
    EXPECT_EQ(returned, (std::vector<GameObject*>{a, b, c}));
    // Giving back frees entries for reuse without removing them, so all four still count.
    EXPECT_EQ(pool->nPoolCount(), 4);
    for (GameObject* obj : {a, b, c}) {
        EXPECT_FALSE(obj->activeSelf());
        EXPECT_FALSE(pool->GetPoolObj(obj)->BIsUse());
    }
}

TEST_F(PoolTest, ANewListenerReplacesTheOldOne) {
    auto pool = MakePool();
    int first = 0, second = 0;
    pool->AddListenerSpawnEvent([&](GameObject*) { ++first; });
    pool->AddListenerSpawnEvent([&](GameObject*) { ++second; });
    pool->Spawn();
    // There is one slot for each kind of event, so registering again silences the earlier callback
    // instead of adding to it.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(PoolTest, ANewObjectKeepsTheTemplatesHiddenStateButAReusedOneIsShown) {
    auto pool = MakePool("Hidden", pooltest::HIDDEN_BLOCK);
    GameObject* fresh = pool->Spawn();
    ASSERT_TRUE(fresh);
    // A new copy takes its active flag from the template, and Spawn does not switch it on. Only
    // the reuse path shows the object, so callers of a hidden template get a hidden object the
    // first time and a visible one after that.
    EXPECT_FALSE(fresh->activeSelf());
    pool->UnSpawn(fresh);
    EXPECT_EQ(pool->Spawn(), fresh);
    EXPECT_TRUE(fresh->activeSelf());
}

TEST_F(PoolTest, CreateAndDestroyPoolInstanceDirectly) {
    auto pool = MakePool();
    // The argument is the entry's use flag: false lists the new object as idle, with its stamp at
    // 0.
    GameObject* idle = pool->CreatePoolInstance(false);
    ASSERT_TRUE(idle);
    EXPECT_FALSE(pool->GetPoolObj(idle)->BIsUse());
    EXPECT_FLOAT_EQ(pool->GetPoolObj(idle)->FLastUseTimer, 0.0f);
    // An idle entry made directly is the next one handed out.
    EXPECT_EQ(pool->Spawn(), idle);

    // The reference reads as null once the object is freed, whereas the raw pointer could not be
    // looked at after that.
    engine::Ref<GameObject> ref(idle);
    EXPECT_TRUE(pool->DestroyPoolInstance(pool->GetPoolObj(idle)));
    // The entry leaves the list at once, while the object itself is only checked after the next
    // frame.
    EXPECT_EQ(pool->nPoolCount(), 0);
    engine->Step(DT);
    EXPECT_FALSE(ref.Get());

    // An entry built by hand, which is in no pool's list. It must be refused even though it wraps
    // a live object.
    Vudura::PoolObj foreign(GameObject::Create("Foreign"), false);
    EXPECT_FALSE(pool->DestroyPoolInstance(&foreign));
    EXPECT_FALSE(pool->DestroyPoolInstance(nullptr));
}

TEST_F(PoolTest, ATemplateThatDidNotLoadMakesSpawnFailWithAnError) {
    engine::ScopedLogCapture log;
    auto pool = MakePool("Broken", "Prefabs/Pool/NoSuchBlock");
    ASSERT_TRUE(pool);
    EXPECT_FALSE(pool->LoadedTemplate());
    // Loading the missing template may have logged the pool's name already; clearing makes sure
    // the error found below comes from Spawn.
    log.Clear();
    EXPECT_EQ(pool->Spawn(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Broken"));
    EXPECT_EQ(pool->nPoolCount(), 0);
}

TEST_F(PoolTest, ObjectsDestroyedFromOutsideAreNeverHandedOutAgain) {
    auto pool = MakePool();
    GameObject* gone = pool->Spawn();
    GameObject* kept = pool->Spawn();
    pool->UnSpawn(gone);
    pool->UnSpawn(kept);
    // Their scene goes, say, or a caller destroys one by mistake.
    engine::Destroy(gone);
    // No frame has run since the Destroy call, yet the object no longer counts: the pool drops
    // entries that are on their way out as well as those already freed.
    EXPECT_EQ(pool->nPoolCount(), 1);
    engine->Step(DT);

    EXPECT_EQ(pool->Spawn(), kept);
    // The one surviving entry is in use again, so this call has to make a new object, which brings
    // the count from 1 to 2.
    GameObject* fresh = pool->Spawn();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_EQ(pool->nPoolCount(), 2);
}

TEST_F(PoolTest, TheKeepActivePoolLeavesShowingToItsCaller) {
    auto pool = Vudura::KeepActive::PoolToolMgr::Ins().PoolCreatePool("Card3DPool", pooltest::BLOCK, 120.0f);
    ASSERT_TRUE(pool);
    // A registry of its own: the same name is free in the main one.
    EXPECT_FALSE(Vudura::PoolToolMgr::Ins().HasPool("Card3DPool"));

    GameObject* block = pool->Spawn();
    ASSERT_TRUE(block);
    EXPECT_TRUE(pool->UnSpawn(block));
    EXPECT_TRUE(block->activeSelf());
    EXPECT_FALSE(pool->GetPoolObj(block)->BIsUse());
    // The caller hides the block itself, and the next Spawn hands it out still hidden; the main
    // pool would have shown it.
    block->SetActive(false);
    EXPECT_EQ(pool->Spawn(), block);
    EXPECT_FALSE(block->activeSelf());
}
