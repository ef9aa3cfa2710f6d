#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/Material.h"
#include "engine/res/Resources.h"
#include "engine/res/Sprite.h"
#include "engine/res/TextAsset.h"
#include "engine/res/Texture.h"
#include "engine/scene/GameObject.h"
#include "framework/messaging/BadCast.h"
#include "framework/messaging/Singleton.h"
#include "framework/res/DepthResMgr.h"
#include "framework/res/PictureFactory.h"
#include "framework/res/ResTagConstants.h"
#include "framework/timing/SimpleRoutineMgr.h"

using namespace Vudura;

namespace {

const std::string FIXTURES = std::string(CUBEPAIRS_TEST_DIR) + "/framework/fixtures/res";
const std::string GRAY = "Common/Res/Materials/Gray";

class Host : public engine::Component {};

class DepthResMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        SingletonRegistry::ResetAllForTesting();
        store.SetRoot(FIXTURES);
        depth = &DepthResMgr::Ins();
    }
    void TearDown() override { SingletonRegistry::ResetAllForTesting(); }
    void GiveRoutinesAHost() {
        SimpleRoutineMgr::Ins().SetBehaviour(engine::GameObject::Create("RoutineHost")->AddComponent<Host>());
    }
    int MissingWarnings(const engine::ScopedLogCapture& log) const {
        int n = 0;
        for (const auto& [level, line] : log.Lines()) n += line.find("no Material at \"Nope\"") != std::string::npos;
        return n;
    }

    engine::Engine engine;
    engine::Resources& store = engine.GetService<engine::Resources>();
    DepthResMgr* depth = nullptr;
};

struct Picture {
    int calls = 0;
    std::shared_ptr<engine::Sprite> sprite;
    DepthResMgr::PictureCallback Callback() {
        return [this](std::shared_ptr<engine::Sprite> s) {
            ++calls;
            sprite = std::move(s);
        };
    }
};

}  // namespace

TEST_F(DepthResMgrTest, LoadsOncePerTagUntilReleased) {
    auto first = depth->Load<engine::Material>(ResTagConstants::GLOBAL, GRAY);
    ASSERT_TRUE(first);
    store.ClearCache();  // a second load from the store would now make a new material
    EXPECT_EQ(depth->Load<engine::Material>(ResTagConstants::GLOBAL, GRAY), first);
    EXPECT_NE(depth->Load<engine::Material>(ResTagConstants::LOADING, GRAY), first) << "tags keep their own entries";

    depth->Release(ResTagConstants::GLOBAL);
    EXPECT_FALSE(depth->HasTag(ResTagConstants::GLOBAL));
    EXPECT_NE(depth->Load<engine::Material>(ResTagConstants::GLOBAL, GRAY), first);
    depth->Release("NeverUsed");
    EXPECT_TRUE(depth->HasTag(ResTagConstants::LOADING)) << "releasing an unknown tag touches nothing";
}

TEST_F(DepthResMgrTest, ReleaseLetsTheStoreDropWhatNobodyHolds) {
    std::weak_ptr<engine::Material> gray = depth->Load<engine::Material>(ResTagConstants::LOADING, GRAY);
    EXPECT_FALSE(gray.expired());
    depth->Release(ResTagConstants::LOADING);
    EXPECT_TRUE(gray.expired());
}

TEST_F(DepthResMgrTest, AMissingPathIsRememberedAsNull) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(depth->Load<engine::Material>("Login", "Nope"), nullptr);
    EXPECT_EQ(depth->Load<engine::Material>("Login", "Nope"), nullptr);
    EXPECT_EQ(depth->Load<engine::Texture>("Login", "Nope"), nullptr) << "null stays null whatever the type";
    EXPECT_EQ(MissingWarnings(log), 1) << "no second attempt";
    depth->Release("Login");
    EXPECT_EQ(depth->Load<engine::Material>("Login", "Nope"), nullptr);
    EXPECT_EQ(MissingWarnings(log), 2);
}

TEST_F(DepthResMgrTest, PathsWithOneHashShareAnEntry) {
    ASSERT_EQ(DepthResMgr::HashCode("Aa"), DepthResMgr::HashCode("BB"));
    EXPECT_NE(DepthResMgr::HashCode("Aa"), DepthResMgr::HashCode("Ab"));
    auto aa = depth->Load<engine::TextAsset>("t", "Aa");
    ASSERT_TRUE(aa);
    EXPECT_EQ(depth->Load<engine::TextAsset>("t", "BB"), aa);
    EXPECT_EQ(store.Load<engine::TextAsset>("BB")->text(), "second of two\n") << "the store itself tells them apart";
}

TEST_F(DepthResMgrTest, AskingForAnotherTypeIsACallerBug) {
    ASSERT_TRUE(depth->Load<engine::Material>("t", GRAY));
    EXPECT_THROW(depth->Load<engine::Texture>("t", GRAY), BadCast);
}

TEST_F(DepthResMgrTest, InstantiationMakesTheTemplateOnceAndCopiesItEachTime) {
    engine::GameObject* a = depth->Instantiation(ResTagConstants::LOADING, "Prefabs/GMView");
    store.ClearCache();
    engine::GameObject* b = depth->Instantiation(ResTagConstants::LOADING, "Prefabs/GMView", nullptr, "Second");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetName(), "GMView");
    EXPECT_EQ(b->GetName(), "Second");
    EXPECT_EQ(store.CachedCount(), 0u) << "the second copy came from the tag's template";
}

TEST_F(DepthResMgrTest, LoadPictureFetchesCachesAndAnswersFromTheCache) {
    GiveRoutinesAHost();
    const std::string url = "file://" + FIXTURES + "/Pictures/hall.png";
    Picture first;
    depth->LoadPicture(ResTagConstants::HALL, url, first.Callback());
    EXPECT_TRUE(depth->HasTag(ResTagConstants::HALL));
    engine.StepFrames(3, 1 / 60.f);
    ASSERT_EQ(first.calls, 1);
    ASSERT_TRUE(first.sprite);
    EXPECT_EQ(first.sprite->rect(), glm::vec4(0, 0, 64, 32));
    EXPECT_EQ(first.sprite->pivot(), glm::vec2(0));

    Picture second;
    depth->LoadPicture(ResTagConstants::HALL, url, second.Callback());
    EXPECT_EQ(second.calls, 1) << "a cached picture comes at once";
    EXPECT_EQ(second.sprite, first.sprite);

    Picture other;
    depth->LoadPicture("OtherTag", url, other.Callback());
    engine.StepFrames(3, 1 / 60.f);
    ASSERT_TRUE(other.sprite);
    EXPECT_NE(other.sprite, first.sprite) << "another tag fetches its own";
}

TEST_F(DepthResMgrTest, LoadPictureAnswersNullWhenItCannot) {
    GiveRoutinesAHost();
    const std::string urls[] = {"", "file://" + FIXTURES + "/Pictures/none.png",
                                "file://" + FIXTURES + "/Pictures/garbage.png", "http://127.0.0.1/p.png"};
    for (const std::string& url : urls) {
        engine::ScopedLogCapture log;
        Picture picture;
        picture.sprite = std::make_shared<engine::Sprite>("", nullptr, glm::vec4(0), glm::vec2(0), glm::vec4(0), 1.0f);
        depth->LoadPicture(ResTagConstants::HALL, url, picture.Callback());
        engine.StepFrames(3, 1 / 60.f);
        EXPECT_EQ(picture.calls, 1) << url;
        EXPECT_EQ(picture.sprite, nullptr) << url;
    }
    Picture retry;
    depth->LoadPicture(ResTagConstants::HALL, urls[1], retry.Callback());
    engine.StepFrames(3, 1 / 60.f);
    EXPECT_EQ(retry.calls, 1) << "a failed address is tried again, not cached";
}

TEST_F(DepthResMgrTest, LoadPictureWithoutARoutineHostAnswersNull) {
    engine::ScopedLogCapture log;
    Picture picture;
    depth->LoadPicture(ResTagConstants::HALL, "file://" + FIXTURES + "/Pictures/hall.png", picture.Callback());
    EXPECT_EQ(picture.calls, 1);
    EXPECT_EQ(picture.sprite, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no host component"));
}

TEST_F(DepthResMgrTest, PictureFactoryPicksTheCurrencySprites) {
    struct Case {
        int beansType;
        std::string expected;
    };
    const Case cases[] = {{-3, "beans_1"}, {1, "beans_1"}, {3, "beans_3"}, {6, "beans_6"}, {40, "beans_6"}};
    for (const Case& c : cases) {
        auto sprite = PictureFactory::GetBeansIcon(c.beansType);
        ASSERT_TRUE(sprite) << c.beansType;
        EXPECT_EQ(sprite->GetName(), c.expected) << c.beansType;
    }
    EXPECT_EQ(PictureFactory::LoadSprite(0), PictureFactory::GetBeansIcon(1));
    auto score = PictureFactory::LoadSprite(1);
    ASSERT_TRUE(score);
    EXPECT_EQ(score->GetName(), "积分");
    EXPECT_TRUE(depth->HasTag(ResTagConstants::HALL));

    engine::ScopedLogCapture log;
    EXPECT_EQ(PictureFactory::LoadSprite(7), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "金币类型不存在7"));
}
