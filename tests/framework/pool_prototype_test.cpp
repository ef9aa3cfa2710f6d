#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "framework/ui/ReferenceCollector.h"
#include "pool_fixture.h"

using engine::GameObject;
using pooltest::PoolTest;

namespace {

const std::string LISTED_BLOCK = "Prefabs/Pool/ListedBlock";

// Copies come from one prototype, held inactive and never handed out; it carries the
// template's placement and children over to every copy.
TEST_F(PoolTest, CopiesAreClonedFromOneHiddenPrototype) {
    auto pool = MakePool();
    GameObject* first = pool->Spawn();
    GameObject* second = pool->Spawn();
    ASSERT_TRUE(first && second);
    GameObject* prototype = pool->Prototype();
    ASSERT_NE(prototype, nullptr);
    EXPECT_FALSE(prototype->activeSelf());
    EXPECT_EQ(pool->GetPoolObj(prototype), nullptr);
    EXPECT_EQ(pool->nPoolCount(), 2);
    for (GameObject* copy : {first, second}) {
        EXPECT_NE(copy, prototype);
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_EQ(copy->GetName(), "Block(Clone)");
        EXPECT_EQ(copy->transform()->localPosition(), glm::vec3(1, 2, 3));
        EXPECT_EQ(copy->transform()->localScale(), glm::vec3(2, 2, 2));
        ASSERT_EQ(copy->childCount(), 1);
        EXPECT_EQ(copy->GetChild(0)->GetName(), "Face");
    }
    // Given back and swept, the copies go; the prototype stays for the next board.
    pool->UnSpawnAll();
    RunUntil(200.0f);
    EXPECT_EQ(pool->nPoolCount(), 0);
    EXPECT_EQ(pool->Prototype(), prototype);
}

// A template with a component that has no copier is built for every copy, whole.
TEST_F(PoolTest, ATemplateThatCannotBeClonedIsBuiltForEveryCopy) {
    auto pool = MakePool("Listed", LISTED_BLOCK);
    GameObject* first = pool->Spawn();
    GameObject* second = pool->Spawn();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(pool->Prototype(), nullptr);
    for (GameObject* copy : {first, second}) {
        auto* refs = copy->GetComponent<Vudura::ReferenceCollector>();
        ASSERT_NE(refs, nullptr) << "the copy lost the component that has no copier";
        EXPECT_EQ(refs->GetObject("face"), copy->GetChild(0));
    }
    engine->Step(DT);
    // Only the copies are in the scene: the refused prototype went.
    int listed = 0;
    for (GameObject* root : engine->ActiveScene()->GetRootGameObjects())
        listed += root->GetName() == "ListedBlock(Clone)";
    EXPECT_EQ(listed, 2);
}

}  // namespace
