/*
 * Checks when a MeshRenderer shares a material asset and when it owns a copy. SetSharedMaterial
 * makes it draw the asset itself; the first material call after that clones the asset and keeps
 * the clone, and SetMaterial hands in a material that counts as the renderer's own. Writes to a
 * copy must never reach the asset or another renderer. The last test checks that world bounds
 * follow the transform.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/Material.h"
#include "engine/res/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

class MaterialCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // Two by two pixels of four bytes each make the 16 bytes.
        picture = Texture::Create("Pictures/p", 2, 2, std::vector<std::uint8_t>(16, 200));
        asset = std::make_shared<Material>("Material/imageMat 7", "Block");
        asset->SetName("imageMat 7");
        asset->SetMainTexture(picture);
        // Stored as an explicit zero, so that a test can tell a kept value from a missing one by
        // asking with another default.
        asset->SetFloat("_RimIntensity", 0.0f);
        renderer = GameObject::Create("Card")->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(asset);
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Engine engine;
    std::shared_ptr<Texture> picture;
    std::shared_ptr<Material> asset;
    // A plain pointer to a component on a scene object; the fixture does not delete it.
    MeshRenderer* renderer = nullptr;
};

TEST_F(MaterialCopy, FirstMaterialCallClonesOnceAndLeavesTheAssetAlone) {
    EXPECT_FALSE(renderer->hasOwnMaterial());
    const std::shared_ptr<Material> own = renderer->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, asset);
    EXPECT_TRUE(renderer->hasOwnMaterial());
    // Callers may call material in every frame, so the clone must be kept; a fresh one each time
    // would also lose the changes made to the last.
    EXPECT_EQ(renderer->material(), own) << "a second call must not clone again";
    EXPECT_EQ(renderer->sharedMaterial(), own) << "the renderer draws its copy";
    EXPECT_EQ(own->GetName(), "imageMat 7 (Instance)");
    EXPECT_EQ(own->shader(), "Block");
    EXPECT_EQ(own->mainTexture(), picture) << "the copy shares the picture";

    own->SetColor(glm::vec4(140, 34, 23, 255) / 255.0f);
    own->SetFloat("_RimIntensity", 1.0f);
    own->SetColor("_FresenlColor", glm::vec4(35, 222, 36, 255) / 255.0f);
    EXPECT_EQ(asset->color(), glm::vec4(1.0f));
    // The default of -1 would show if the value were missing, so 0 proves that the asset still
    // holds its own.
    EXPECT_EQ(asset->GetFloat("_RimIntensity", -1.0f), 0.0f);
    EXPECT_FALSE(asset->HasColor("_FresenlColor"));
}

// The selected look: a copy of the renderer's material given back as its own, twice in a row;
// the material remembered before still restores the normal look.
TEST_F(MaterialCopy, CopyOfACopyAndBack) {
    // This call already makes the first copy, so original is the renderer's clone and not the
    // asset.
    const std::shared_ptr<Material> original = renderer->material();
    original->SetFloat("_SpeuclarPower", 1.0f);
    original->SetFloat("_SpecularScale", 0.6f);

    for (int click = 0; click < 2; ++click) {
        // Clone always makes a new copy, while material only returns the renderer's own one here.
        auto copy = renderer->material()->Clone();
        copy->SetColor("_FresenlColor", glm::vec4(35, 222, 36, 255) / 255.0f);
        copy->SetFloat("_RimIntensity", 1.0f);
        renderer->SetMaterial(copy);
        EXPECT_EQ(renderer->material(), copy) << "a material given as the renderer's own is not cloned";
    }
    const auto shown = renderer->material();
    // One suffix comes from the first material call and one from each of the two clicks. A hidden
    // clone inside material would add more.
    EXPECT_EQ(shown->GetName(), "imageMat 7 (Instance) (Instance) (Instance)");
    EXPECT_EQ(shown->GetFloat("_SpecularScale"), 0.6f) << "parameters travel through every copy";
    EXPECT_EQ(shown->GetFloat("_RimIntensity"), 1.0f);
    // Copies do not write back to what they were made from, so the remembered material still has
    // the normal look.
    EXPECT_EQ(original->GetFloat("_RimIntensity"), 0.0f);

    renderer->SetMaterial(original);
    EXPECT_EQ(renderer->sharedMaterial(), original);
    EXPECT_EQ(renderer->material(), original);
}

// Sharing the asset drops the renderer's own copy, so the next material call clones the asset
// again.
TEST_F(MaterialCopy, SharingAgainMakesTheNextCopyFresh) {
    const auto first = renderer->material();
    renderer->SetSharedMaterial(asset);
    EXPECT_FALSE(renderer->hasOwnMaterial());
    EXPECT_EQ(renderer->sharedMaterial(), asset);
    const auto second = renderer->material();
    // The variable first keeps the old copy alive, so a new one cannot take the same address and
    // the comparison means something.
    EXPECT_NE(second, first);
    EXPECT_NE(second, asset);
}

// Code that sets a colour through material need not check for a missing one: a white Standard
// material is made on demand.
TEST_F(MaterialCopy, RendererWithoutMaterialGetsAPlainOne) {
    auto* bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->sharedMaterial(), nullptr);
    const auto own = bare->material();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->shader(), "Standard");
    EXPECT_EQ(own->color(), glm::vec4(1.0f));
}

TEST_F(MaterialCopy, CopiesKeepTheirParametersApart) {
    auto* other = GameObject::Create("Other")->AddComponent<MeshRenderer>();
    other->SetSharedMaterial(asset);
    renderer->material()->SetColor(glm::vec4(0.5f));
    other->material()->SetFloat("_RimScale", 0.6f);
    // The second renderer clones only after the first has changed its colour. It still gets white,
    // because the change went to a copy and not to the shared asset.
    EXPECT_EQ(other->material()->color(), glm::vec4(1.0f));
    EXPECT_FALSE(renderer->material()->HasFloat("_RimScale"));
}

TEST_F(MaterialCopy, BoundsFollowTheTransform) {
    // The bounds come from the mesh, so the object needs a filter with one. This mesh has side 1,
    // and a scale of 50 gives a box of 50.
    renderer->gameObject()->AddComponent<MeshFilter>()->SetSharedMesh(BuiltinMeshes::Block());
    Transform* t = renderer->transform();
    t->SetPosition({3, 4, 5});
    t->SetLocalScale(glm::vec3(50.0f));
    Bounds box = renderer->bounds();
    EXPECT_NEAR(box.center.x, 3.0f, 1e-4f);
    EXPECT_NEAR(box.size().x, 50.0f, 1e-3f);
    t->SetLocalEulerAngles({0, 45, 0});
    // The earlier box is a copy and does not follow the transform, so it is fetched again. A
    // square of side 50 turned by 45 degrees is 50 * sqrt(2), about 70.7, wide, while the height
    // along the turning axis stays 50.
    box = renderer->bounds();
    EXPECT_NEAR(box.size().x, 50.0f * std::sqrt(2.0f), 1e-2f);
    EXPECT_NEAR(box.size().y, 50.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
