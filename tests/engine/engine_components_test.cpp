/*
 * Builds one object from a JSON template that lists seven component types, then reads the values
 * back through the components' getters. Registration comes first, then the engine, then parsing
 * and instantiating, so that the type names are known when the template is used.
 */
#include "engine/res/EngineComponents.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Template.h"
#include "engine/scene/GameObject.h"

using namespace engine;

// Templates name the engine's components by type; each must build with its fields read.
TEST(EngineComponentsTest, ATemplateBuildsEveryEngineComponentWithItsFields) {
    RegisterEngineComponents();
    Engine engine;
    // MeshRenderer stands without "properties" to show that the type name alone is enough. The two
    // Rigidbody switches are set to opposite values, so mixing them up would show.
    auto block = Template::Parse("Prefabs/Probe", R"({
        "name": "Probe",
        "components": [
            {"type": "Camera", "properties": {"fieldOfView": 35}},
            {"type": "MeshFilter", "properties": {"mesh": "Block"}},
            {"type": "MeshRenderer"},
            {"type": "SpriteRenderer", "properties": {"sortingOrder": 4}},
            {"type": "BoxCollider", "properties": {"size": [2, 3, 4]}},
            {"type": "Rigidbody", "properties": {"isKinematic": true, "useGravity": false}},
            {"type": "AudioSource", "properties": {"loop": true, "volume": 0.25}}
        ]})");
    ASSERT_NE(block, nullptr);
    GameObject* object = block->Instantiate();
    ASSERT_NE(object, nullptr);

    // Where a component is read afterwards, ASSERT ends the test before a null pointer could be
    // followed. MeshRenderer has no field checked, so EXPECT is enough there.
    ASSERT_NE(object->GetComponent<Camera>(), nullptr);
    EXPECT_FLOAT_EQ(object->GetComponent<Camera>()->fieldOfView(), 35.0f);
    ASSERT_NE(object->GetComponent<MeshFilter>(), nullptr);
    // The template gives only the name "Block"; a non-null mesh shows that the name was resolved.
    EXPECT_NE(object->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_NE(object->GetComponent<MeshRenderer>(), nullptr);
    ASSERT_NE(object->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(object->GetComponent<SpriteRenderer>()->sortingOrder(), 4);
    ASSERT_NE(object->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(object->GetComponent<BoxCollider>()->size(), glm::vec3(2, 3, 4));
    ASSERT_NE(object->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(object->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(object->GetComponent<Rigidbody>()->useGravity());
    ASSERT_NE(object->GetComponent<AudioSource>(), nullptr);
    EXPECT_TRUE(object->GetComponent<AudioSource>()->loop());
    // 0.25 is exact in binary, so reading it from JSON into a float loses nothing.
    EXPECT_FLOAT_EQ(object->GetComponent<AudioSource>()->volume(), 0.25f);
}
