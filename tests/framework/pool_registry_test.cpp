/*
 * Checks the registry that maps names to pools. Creating a pool loads its template and enters it
 * under its name; a second pool under a taken name comes back null with an error logged. Removing
 * a name leaves the pool itself working for whoever still holds its shared pointer.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/res/ObjectPoolName.h"
#include "pool_fixture.h"

using engine::GameObject;
using engine::Ref;
using pooltest::PoolTest;
using Vudura::PoolToolMgr;

TEST_F(PoolTest, PoolCreatePoolInitialisesAndRegistersUnderTheName) {
    auto pool = PoolToolMgr::Ins().PoolCreatePool(Vudura::ObjectPoolName::CARD3D_POOL, pooltest::BLOCK, 120.0f);
    ASSERT_TRUE(pool);
    EXPECT_TRUE(PoolToolMgr::Ins().HasPool("Card3DPool"));
    EXPECT_EQ(PoolToolMgr::Ins().GetPool("Card3DPool"), pool);
    EXPECT_EQ(pool->sPoolName(), "Card3DPool");
    EXPECT_FLOAT_EQ(pool->FMaxTimeOut, 120.0f);
    EXPECT_TRUE(pool->LoadedTemplate());
    EXPECT_EQ(pool->nPoolCount(), 0);

    EXPECT_EQ(PoolToolMgr::Ins().GetPool("NoSuchPool"), nullptr);
    EXPECT_FALSE(PoolToolMgr::Ins().HasPool("NoSuchPool"));
}

TEST_F(PoolTest, ATakenNameKeepsTheFirstPoolAndTheCallerLearnsOfIt) {
    auto first = MakePool("Card3DPool", pooltest::BLOCK);
    // The capture has to exist before the second creation, because the refusal is logged inside
    // that call.
    engine::ScopedLogCapture log;
    auto second = MakePool("Card3DPool", pooltest::HIDDEN_BLOCK);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Card3DPool"));
    EXPECT_EQ(PoolToolMgr::Ins().GetPool("Card3DPool"), first);
    // The refused pool's sweep, already scheduled under the same tag, harms nothing.
    Ref<GameObject> block(first->Spawn());
    first->UnSpawn(block.Get());
    // Six seconds take in the sweep due at 5 s. The block is idle by then but far from its 120 s
    // limit, so it must survive.
    engine->StepSeconds(6.0f, DT);
    EXPECT_TRUE(Alive(block));
}

TEST_F(PoolTest, RemovePoolForgetsOnlyTheName) {
    auto pool = MakePool();
    GameObject* block = pool->Spawn();
    PoolToolMgr::Ins().RemovePool("NoSuchPool");
    EXPECT_TRUE(PoolToolMgr::Ins().HasPool("Card3DPool"));

    PoolToolMgr::Ins().RemovePool("Card3DPool");
    EXPECT_FALSE(PoolToolMgr::Ins().HasPool("Card3DPool"));
    // A frame passes so that a destruction queued by the removal would show up here.
    engine->Step(DT);
    EXPECT_TRUE(block->activeSelf());
    EXPECT_EQ(pool->nPoolCount(), 1);
    EXPECT_TRUE(pool->UnSpawn(block));
    // The name is free again.
    EXPECT_TRUE(MakePool());
}
