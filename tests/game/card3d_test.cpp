/*
 * Checks one Card3D on a small hand-built object tree: how it turns a cell into a position, keeps
 * its own material, changes its look and ends a shuffle. Each test gets a new engine and new
 * singletons. The look tests call SetBlockForNewGame first, since that gives the block the
 * original material which ChangeColor copies from and returns to. Moves and turns are tweens, so
 * their effect appears only as the engine is stepped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlockMesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/messaging/Singleton.h"
#include "game/core/Card3D.h"
#include "game/core/CardColorConstant.h"
#include "game/core/DynamicData.h"

namespace game {
namespace {

// A block of side 2 put together by hand: root, body, mesh.
class Card3DTest : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override {
        // Flags such as bIsRearranging live in singletons and would otherwise carry over from one
        // test to the next.
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine = std::make_unique<engine::Engine>();
        auto* root = engine::GameObject::Create("Block");
        auto* body = engine::GameObject::Create("Body", root);
        body->AddComponent<engine::BoxCollider>();
        body->AddComponent<engine::Rigidbody>();
        auto* mesh = engine::GameObject::Create("Mesh", body);
        mesh->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::BlockMesh::Create({2.0f, 0.1f}));
        mesh->AddComponent<engine::MeshRenderer>();
        // Added last, when the collider, rigidbody, mesh and renderer below the root already exist
        // for it to find.
        card = root->AddComponent<Card3D>();
        picture = std::make_shared<engine::Material>("Material/imageMat 7", "Block");
    }
    void TearDown() override {
        // The engine goes first, so its objects are torn down while the singletons they may use
        // still exist.
        engine.reset();
        Vudura::SingletonRegistry::ResetAllForTesting();
    }

    std::unique_ptr<engine::Engine> engine;
    // Not owned here: the component lives on the root object and must not be used once the engine
    // is gone.
    Card3D* card = nullptr;
    std::shared_ptr<engine::Material> picture;
};

TEST_F(Card3DTest, LocateCentresTheShapeOnItsBoundingBoxHalfASideACell) {
    ASSERT_FLOAT_EQ(card->SideLength(), 2.0f);
    // The box runs from (6, 7, 0) to (8, 9, 2), so its centre is (7, 8, 1). A cell lies half a
    // side, here 1.0, from the centre per unit: (6, 9, 0) gives (-1, 1, -1).
    const Card3D::Difference corners{Card3D::Cell{6, 7, 0}, Card3D::Cell{8, 9, 2}};
    struct Case {
        Card3D::Cell cell;
        glm::vec3 position;
    };
    const Case cases[] = {
        {{6, 9, 0}, {-1.0f, 1.0f, -1.0f}},
        {{8, 7, 2}, {1.0f, -1.0f, 1.0f}},
        {{7, 8, 1}, {0.0f, 0.0f, 0.0f}},
        {{6, 7, 1}, {-1.0f, -1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // The same card is placed again for each case, so a result must not depend on where the
        // card stood before.
        card->Locate(c.cell, corners);
        EXPECT_EQ(card->transform()->localPosition(), c.position);
        EXPECT_EQ(card->StartPosition(), c.position);
        EXPECT_EQ(card->GetPosTiled(), c.cell);
    }
}

TEST_F(Card3DTest, SetUpGivesTheBlockItsOwnCopyOfThePictureAndNamesItsContent) {
    card->SetBlockForNewGame(4, picture, {6, 9, 0}, {Card3D::Cell{6, 7, 0}, Card3D::Cell{8, 9, 2}});
    EXPECT_EQ(card->gameObject()->GetName(), "Card3D_4");
    // The content is the material's name without its folder: "Material/imageMat 7" becomes
    // "imageMat 7". The copy made for the block must not change it.
    EXPECT_EQ(card->GetContent(), "imageMat 7");
    const auto& own = card->Renderer()->sharedMaterial();
    // Compares the pointers, not the contents: a separate object is what lets one block be
    // recoloured without touching others with the same picture.
    EXPECT_NE(own, picture);
    EXPECT_EQ(own, card->OriginalMaterial());
    EXPECT_FLOAT_EQ(own->GetFloat("_SpecularScale"), 0.6f);
    EXPECT_FLOAT_EQ(own->GetFloat("_SpeuclarPower"), 1.0f);
    EXPECT_FALSE(picture->HasFloat("_SpecularScale")) << "the shared picture is left alone";
    EXPECT_TRUE(card->BodyRigidbody()->isKinematic());
    EXPECT_EQ(card->transform()->localPosition(), glm::vec3(-1.0f, 1.0f, -1.0f));
}

TEST_F(Card3DTest, TwoSelectionsShowACopyOfACopyAndOneNormalBringsTheOriginalBack) {
    card->SetBlockForNewGame(0, picture, {0, 0, 0}, {Card3D::Cell{0, 0, 0}, Card3D::Cell{0, 0, 0}});
    const auto original = card->OriginalMaterial();
    card->ChangeColor(CardColorConstant::CLICK_COLOR);
    // Holding the copy keeps it alive, so the next copy cannot land at the same address and spoil
    // the inequality below.
    const auto first = card->Renderer()->sharedMaterial();
    card->ChangeColor(CardColorConstant::CLICK_COLOR);
    const auto second = card->Renderer()->sharedMaterial();
    EXPECT_NE(first, original);
    EXPECT_NE(second, first);
    // Each selection copies what the renderer shows at that moment, not the original, so the name
    // gains one more suffix each time.
    EXPECT_EQ(second->GetName(), first->GetName() + " (Instance)");
    EXPECT_EQ(second->GetColor("_FresenlColor"), glm::vec4(35, 222, 36, 255) / 255.0f);
    EXPECT_FLOAT_EQ(second->GetFloat("_RimIntensity"), 1.0f);
    EXPECT_FLOAT_EQ(original->GetFloat("_RimIntensity"), 0.0f);
    engine->StepFrames(5, DT);
    EXPECT_TRUE(engine::Tweens::IsTweening(card->transform()));

    card->ChangeColor(CardColorConstant::ORIGINAL_COLOR);
    EXPECT_EQ(card->Renderer()->sharedMaterial(), original);
    // The turn is cut off after five frames; stopping the tween alone would leave the block at
    // whatever angle it had reached.
    EXPECT_EQ(card->transform()->localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(engine::Tweens::IsTweening(card->transform()));
}

TEST_F(Card3DTest, TheAcceptedStateAndUnknownNamesChangeNothing) {
    card->SetBlockForNewGame(0, picture, {0, 0, 0}, {Card3D::Cell{0, 0, 0}, Card3D::Cell{0, 0, 0}});
    const auto before = card->Renderer()->sharedMaterial();
    for (const char* name : {CardColorConstant::DERYTOR_COLOR, "NO_SUCH_COLOR", ""}) {
        card->ChangeColor(name);
        // The same material, still white, rules out both a swap and a tint applied in place.
        EXPECT_EQ(card->Renderer()->sharedMaterial(), before) << name;
        EXPECT_EQ(before->color(), glm::vec4(1.0f)) << name;
        EXPECT_FALSE(engine::Tweens::IsTweening(card->transform())) << name;
    }
    EXPECT_EQ(card->GetColor(), CardColorConstant::ORIGINAL_COLOR);
}

TEST_F(Card3DTest, OnlyTheLastShuffleMoveEndsTheShuffle) {
    auto& data = DynamicData::Ins();
    data.bIsRearranging = true;
    // A block that is not the last one arrives without touching the flag; otherwise taps would
    // open up while other blocks were still moving.
    card->RearrangeMovement(1.0f, 2.0f, 3.0f, false);
    engine->StepSeconds(1.0f, DT);
    EXPECT_EQ(card->transform()->localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(data.bIsRearranging);

    card->RearrangeMovement(0.0f, 0.0f, 0.0f, true);
    // The two steps bracket the end of the move, which must fall between 0.7 and 0.8 s.
    engine->StepSeconds(0.7f, DT);
    EXPECT_TRUE(data.bIsRearranging);
    engine->StepSeconds(0.1f, DT);
    EXPECT_FALSE(data.bIsRearranging);
}

}  // namespace
}  // namespace game
