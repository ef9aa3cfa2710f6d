/*
 * Checks the typed loads of LoadResourcesMgr against a small fixture store, and the errors logged
 * when an atlas or a sprite is missing. The engine's resource service is pointed at the fixtures,
 * and the loader reads through it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/Material.h"
#include "engine/res/Resources.h"
#include "engine/res/Sprite.h"
#include "engine/res/SpriteAtlas.h"
#include "engine/res/Template.h"
#include "engine/res/TextAsset.h"
#include "framework/messaging/Singleton.h"
#include "framework/res/LoadResourcesMgr.h"

using namespace Vudura;

namespace {

const std::string FIXTURES = std::string(CUBEPAIRS_TEST_DIR) + "/framework/fixtures/res";

class LoadResourcesMgrTest : public ::testing::Test {
protected:
    // The reset comes before Ins(), so the pointer kept in loader belongs to the instance this
    // test uses and not to one about to be discarded.
    void SetUp() override {
        SingletonRegistry::ResetAllForTesting();
        engine.GetService<engine::Resources>().SetRoot(FIXTURES);
        loader = &LoadResourcesMgr::Ins();
    }
    // Runs before the engine member is destroyed, so the singletons go while the engine still
    // exists.
    void TearDown() override { SingletonRegistry::ResetAllForTesting(); }
    engine::Engine engine;
    LoadResourcesMgr* loader = nullptr;
};

}  // namespace

TEST_F(LoadResourcesMgrTest, TypedLoadsReadTheStore) {
    ASSERT_TRUE(loader->LoadTemplate("Prefabs/GMView"));
    EXPECT_EQ(loader->LoadTemplate("Prefabs/GMView")->root().name, "GMView");
    ASSERT_TRUE(loader->LoadAtlas("Atlas/Hall"));
    ASSERT_TRUE(loader->LoadJson("Aa"));
    // The text is returned as stored, newline included; this entry is not even valid JSON.
    EXPECT_EQ(loader->LoadJson("Aa")->text(), "first of two\n");
    ASSERT_TRUE(loader->LoadMaterial("Common/Res/Materials/Gray"));
    EXPECT_EQ(loader->LoadMaterial("Common/Res/Materials/Gray")->shader(), "UI/Grey");
    // Captures the log during the two loads that are meant to fail.
    engine::ScopedLogCapture log;
    EXPECT_FALSE(loader->LoadMaterial("Common/Res/Materials/Grey"));
    EXPECT_FALSE(loader->LoadTemplate("Atlas/Hall")) << "an atlas is no template";
}

TEST_F(LoadResourcesMgrTest, GetMySpriteNamesWhatWasMissing) {
    auto sprite = loader->GetMySprite("Atlas/Hall", "btn_start");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect(), glm::vec4(0, 0, 32, 16));

    // A missing atlas must be reported by itself, without a second message about the sprite that
    // could not be looked up in it.
    struct Case {
        const char* atlas;
        const char* sprite;
        const char* message;
        const char* notLogged;
    };
    const Case cases[] = {
        {"Atlas/None", "btn_start", "---SpriteAtlas is Null---", "---Sprite is Null---"},
        {"Atlas/Hall", "btn_stop", "---Sprite is Null---", "---SpriteAtlas is Null---"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the first case's message from counting in the second.
        engine::ScopedLogCapture log;
        EXPECT_EQ(loader->GetMySprite(c.atlas, c.sprite), nullptr) << c.message;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message)) << c.message;
        EXPECT_FALSE(log.Contains(c.notLogged)) << c.message;
    }
}
