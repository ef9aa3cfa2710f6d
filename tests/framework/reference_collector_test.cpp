/*
 * Checks how a collector turns the records of a template into references looked up by key.
 * Instantiating the template fills the data list, and OnAfterDeserialize builds the dictionary
 * that GetObject and Get read. The list keeps repeated keys while the dictionary holds the first
 * of them. A lookup that finds no live object of the wanted type gives null.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/res/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ui/ReferenceCollector.h"

using namespace Vudura;

namespace {

const std::string FIXTURES = std::string(CUBEPAIRS_TEST_DIR) + "/framework/fixtures/res";

class ReferenceCollectorTest : public ::testing::Test {
protected:
    void SetUp() override { engine.GetService<engine::Resources>().SetRoot(FIXTURES); }
    engine::Engine engine;
};

}  // namespace

TEST_F(ReferenceCollectorTest, TemplateRecordsBecomeKeyedReferences) {
    // Set up before the template is loaded, so that warnings from both loading and instantiating
    // are caught.
    engine::ScopedLogCapture log;
    auto source = engine.GetService<engine::Resources>().Load<engine::Template>("Prefabs/GMView");
    ASSERT_TRUE(source);
    engine::GameObject* view = source->Instantiate();
    ASSERT_TRUE(view);
    auto* refs = view->GetComponent<ReferenceCollector>();
    ASSERT_TRUE(refs) << "the collector is known to templates by its type name";

    ASSERT_EQ(refs->data.size(), 7u);
    EXPECT_EQ(refs->data[2].key, "BtnClose") << "the list keeps every record, repeats included";
    engine::GameObject* close = view->FindChild("Panel/BtnClose");
    engine::GameObject* title = view->FindChild("Panel/Title");
    EXPECT_EQ(refs->Get<engine::GameObject>("BtnClose"), close) << "the first record of a repeated key wins";
    EXPECT_EQ(refs->GetObject("Title"), title);
    EXPECT_EQ(refs->Get<engine::Transform>("TitleTransform"), title->transform());
    EXPECT_EQ(refs->Get<engine::Transform>("Title"), nullptr) << "an object that is not a T reads as null";
    EXPECT_EQ(refs->Get<engine::GameObject>("Self"), view);
    EXPECT_EQ(refs->GetObject("Gone"), nullptr);
    EXPECT_EQ(refs->GetObject("Empty"), nullptr);
    EXPECT_EQ(refs->GetObject("NoSuchKey"), nullptr);
    // A path that leads nowhere is reported, whereas a record left empty is accepted in silence;
    // both read as null.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Panel/Nope"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "\"Empty\"")) << "a null reference is not a mistake";

    engine::Destroy(title);
    // Destroy takes effect when the frame runs, so the lookup is tested after a step.
    engine.Step(1 / 60.f);
    EXPECT_EQ(refs->GetObject("Title"), nullptr) << "a destroyed control reads as null, not as freed memory";
}

TEST_F(ReferenceCollectorTest, RebuildingFollowsEditedData) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    auto* refs = holder->AddComponent<ReferenceCollector>();
    engine::GameObject* a = engine::GameObject::Create("A");
    engine::GameObject* b = engine::GameObject::Create("B");
    // Two records share the key x, with A ahead of B, so the first build must pick A.
    refs->data = {{"x", engine::Ref<engine::Object>(a)},
                  {"x", engine::Ref<engine::Object>(b)},
                  {"y", engine::Ref<engine::Object>(b)}};
    refs->OnAfterDeserialize();
    EXPECT_EQ(refs->GetObject("x"), a);
    // With A's record gone, B's is the first for x. Since the first record of a key wins, a
    // dictionary that kept its old entries would still answer A.
    refs->data.erase(refs->data.begin());
    refs->OnAfterDeserialize();
    EXPECT_EQ(refs->GetObject("x"), b) << "the dictionary is cleared before it is refilled";
    // The two remaining records, x and y, both point at B: entries are counted by key, not by
    // object.
    EXPECT_EQ(refs->dict.size(), 2u);
}
