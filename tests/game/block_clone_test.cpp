/*
 * Checks that blocks copied from the pool's prototype equal blocks built directly from its
 * template, and that the prototype itself stays asleep. The first test makes one block each way
 * and walks both trees in step, comparing objects, components and children by position. The second
 * follows the prototype through a board, a second board and a cleared pool. Both need StartLevel
 * first, because it gets the card pool they then look up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Material.h"
#include "engine/scene/ObjectCloner.h"
#include "framework/res/ObjectPoolName.h"
#include "framework/res/PoolToolMgr.h"

namespace boardtest {
namespace {

using BlockCloneTest = BoardTest;

// The path of `object` below `root` ("Body/Block"), to say where two trees part.
std::string Below(const engine::GameObject* root, const engine::GameObject* object) {
    std::string path;
    // Climbs from the object and puts each parent's name in front: Block becomes Body/Block. The
    // root's own name is left out, so the root gives an empty path. An object outside the tree
    // climbs to its topmost parent, which yields a different path and so exposes a part that
    // belongs to another block.
    for (const engine::GameObject* o = object; o && o != root; o = o->parent())
        path = o->GetName() + (path.empty() ? "" : "/" + path);
    return path;
}

void ExpectSameMaterial(const engine::Material* a, const engine::Material* b, const std::string& where) {
    // Either both are null or neither is; a mismatch leaves this helper before anything is
    // dereferenced. The ASSERT ends this function alone, so the caller goes on with its
    // comparison.
    ASSERT_EQ(a == nullptr, b == nullptr) << where;
    if (!a) return;
    EXPECT_EQ(a->GetPath(), b->GetPath()) << where;
    // Shader and texture are compared as shared resources, while colours and floats are compared
    // by value, so two separate materials can still count as the same.
    EXPECT_EQ(a->shader(), b->shader()) << where;
    EXPECT_EQ(a->color(), b->color()) << where;
    EXPECT_EQ(a->mainTexture(), b->mainTexture()) << where;
    EXPECT_EQ(a->colors(), b->colors()) << where;
    EXPECT_EQ(a->floats(), b->floats()) << where;
}

// Field by field: what the block is made of, and the block's parts found inside its own tree.
void ExpectSameTree(const engine::GameObject* cloneRoot, const engine::GameObject* clone,
                    const engine::GameObject* builtRoot, const engine::GameObject* built) {
    const std::string where = Below(builtRoot, built);
    EXPECT_EQ(clone->GetName(), built->GetName()) << where;
    EXPECT_EQ(clone->tag(), built->tag()) << where;
    EXPECT_EQ(clone->activeSelf(), built->activeSelf()) << where;
    EXPECT_EQ(clone->activeInHierarchy(), built->activeInHierarchy()) << where;
    EXPECT_EQ(clone->transform()->localPosition(), built->transform()->localPosition()) << where;
    EXPECT_EQ(clone->transform()->localRotation(), built->transform()->localRotation()) << where;
    EXPECT_EQ(clone->transform()->localScale(), built->transform()->localScale()) << where;

    // Guards the indexing below. A fatal failure ends the check of this node and its children,
    // while the calls further up carry on with the siblings.
    ASSERT_EQ(clone->Components().size(), built->Components().size()) << where;
    for (size_t i = 0; i < built->Components().size(); ++i) {
        const engine::Component* c = clone->Components()[i].get();
        const engine::Component* b = built->Components()[i].get();
        // The dereference makes typeid report the actual component class. This exact match is what
        // makes the static_casts on the clone's side valid, so it has to be fatal and come before
        // them.
        ASSERT_EQ(typeid(*c), typeid(*b)) << where << " component " << i;
        EXPECT_EQ(c->enabled(), b->enabled()) << where << " " << b->TypeName();
        // The built component selects the branch. Component types without a branch are compared by
        // type and enabled state alone.
        if (auto* bf = dynamic_cast<const engine::MeshFilter*>(b)) {
            // Pointer comparison: the copy must share the mesh and not carry a duplicate.
            EXPECT_EQ(static_cast<const engine::MeshFilter*>(c)->sharedMesh(), bf->sharedMesh()) << where;
        } else if (auto* br = dynamic_cast<const engine::MeshRenderer*>(b)) {
            auto* cr = static_cast<const engine::MeshRenderer*>(c);
            EXPECT_EQ(cr->hasOwnMaterial(), br->hasOwnMaterial()) << where;
            // Woken, each block has a material of its own: never the other block's.
            if (br->hasOwnMaterial()) {
                EXPECT_NE(cr->sharedMaterial(), br->sharedMaterial()) << where;
            }
            ExpectSameMaterial(cr->sharedMaterial().get(), br->sharedMaterial().get(), where);
        } else if (auto* bs = dynamic_cast<const engine::SpriteRenderer*>(b)) {
            auto* cs = static_cast<const engine::SpriteRenderer*>(c);
            EXPECT_EQ(cs->sprite(), bs->sprite()) << where;
            EXPECT_EQ(cs->color(), bs->color()) << where;
            EXPECT_EQ(cs->sortingOrder(), bs->sortingOrder()) << where;
            EXPECT_EQ(cs->flipX(), bs->flipX()) << where;
            EXPECT_EQ(cs->flipY(), bs->flipY()) << where;
        } else if (auto* bb = dynamic_cast<const engine::BoxCollider*>(b)) {
            auto* cb = static_cast<const engine::BoxCollider*>(c);
            EXPECT_EQ(cb->center(), bb->center()) << where;
            EXPECT_EQ(cb->size(), bb->size()) << where;
            EXPECT_EQ(cb->isTrigger(), bb->isTrigger()) << where;
        } else if (auto* bk = dynamic_cast<const engine::Rigidbody*>(b)) {
            auto* ck = static_cast<const engine::Rigidbody*>(c);
            EXPECT_EQ(ck->mass(), bk->mass()) << where;
            EXPECT_EQ(ck->drag(), bk->drag()) << where;
            EXPECT_EQ(ck->angularDrag(), bk->angularDrag()) << where;
            EXPECT_EQ(ck->useGravity(), bk->useGravity()) << where;
            EXPECT_EQ(ck->isKinematic(), bk->isKinematic()) << where;
            EXPECT_EQ(ck->velocity(), bk->velocity()) << where;
            EXPECT_EQ(ck->angularVelocity(), bk->angularVelocity()) << where;
        } else if (auto* bc = dynamic_cast<const game::Card3D*>(b)) {
            auto* cc = static_cast<const game::Card3D*>(c);
            // These three parts are dereferenced below, so a missing one has to end the check
            // here.
            ASSERT_NE(cc->Body(), nullptr);
            ASSERT_NE(cc->Renderer(), nullptr);
            ASSERT_NE(cc->BodyRigidbody(), nullptr);
            // The copy's parts are its own, at the places the template's parts are.
            EXPECT_EQ(Below(cloneRoot, cc->Body()), Below(builtRoot, bc->Body()));
            EXPECT_EQ(Below(cloneRoot, cc->Renderer()->gameObject()), Below(builtRoot, bc->Renderer()->gameObject()));
            EXPECT_EQ(Below(cloneRoot, cc->BodyRigidbody()->gameObject()),
                      Below(builtRoot, bc->BodyRigidbody()->gameObject()));
            // Searching upwards from the copy's body must arrive at the copy's own card. A
            // reference still pointing into the source tree would lead to a different card.
            EXPECT_EQ(cc->Body()->GetComponentInParent<game::Card3D>(), cc);
            EXPECT_EQ(cc->SideLength(), bc->SideLength());
            ExpectSameMaterial(cc->OriginalMaterial().get(), bc->OriginalMaterial().get(), where);
        }
    }
    // Children are paired by index, so they must agree in order as well as in number.
    ASSERT_EQ(clone->childCount(), built->childCount()) << where;
    for (int i = 0; i < built->childCount(); ++i)
        ExpectSameTree(cloneRoot, clone->GetChild(i), builtRoot, built->GetChild(i));
}

TEST_F(BlockCloneTest, APooledBlockIsTheBlockItsTemplateBuilds) {
    StartLevel(3);
    auto pool = Vudura::PoolToolMgr::Ins().GetPool(Vudura::ObjectPoolName::CARD3D_POOL);
    ASSERT_NE(pool, nullptr);
    // Without a prototype the pool would fall back to its template, and the comparison would test
    // the template against itself.
    ASSERT_NE(pool->Prototype(), nullptr) << "the block pool builds its blocks from its template each time";
    engine::GameObject* clone = pool->CreatePoolInstance(false);
    engine::GameObject* built = pool->LoadedTemplate()->Instantiate(nullptr);
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(built, nullptr);
    // Each tree is passed twice, as the root that paths are measured from and as the first node to
    // compare.
    ExpectSameTree(clone, clone, built, built);
}

TEST_F(BlockCloneTest, ThePrototypeNeverWakesAndGoesWithThePool) {
    StartLevel(2);
    auto pool = Vudura::PoolToolMgr::Ins().GetPool(Vudura::ObjectPoolName::CARD3D_POOL);
    ASSERT_NE(pool, nullptr);
    // A Ref turns false once its object is destroyed, which lets the test watch the prototype's
    // end without holding a dangling pointer.
    engine::Ref<engine::GameObject> prototype(pool->Prototype());
    ASSERT_TRUE(prototype);
    // Nothing on the board, in the picks or in the pool's count is the prototype.
    EXPECT_FALSE(prototype->activeInHierarchy());
    EXPECT_EQ(pool->GetPoolObj(prototype.Get()), nullptr);
    EXPECT_EQ(pool->nPoolCount(), 18);
    // Awake gives a block a material of its own (its colour is set); the prototype never had one.
    auto* renderer = prototype->GetComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->hasOwnMaterial()) << "the prototype woke";
    // The counterpart to the check above: a block on the board did wake and has its own material,
    // so the flag really tells the two states apart.
    EXPECT_TRUE(stage.cardMgr->CardOf(stage.cardMgr->List_AllCard[0].Get())->Renderer()->hasOwnMaterial());
    for (const auto& block : stage.cardMgr->List_AllCard) EXPECT_NE(block.Get(), prototype.Get());

    // A second board reuses the copies and the prototype.
    StartLevel(1);
    // Starting another level must not replace the prototype; it is the same object as before.
    EXPECT_EQ(pool->Prototype(), prototype.Get());

    pool->ClearPool();
    // The destruction is checked after a frame, since it need not take effect within ClearPool.
    engine->Step(DT);
    EXPECT_FALSE(prototype) << "a cleared pool leaves its prototype behind";
    // A cleared pool still makes copies, from a new prototype.
    engine::GameObject* copy = pool->Spawn();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<game::Card3D>(), nullptr);
    // Read after the spawn, because the clear dropped the old prototype and making a copy brings
    // in the new one.
    EXPECT_NE(pool->Prototype(), nullptr);
}

}  // namespace
}  // namespace boardtest
