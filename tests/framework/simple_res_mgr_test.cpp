/*
 * Checks how SimpleResMgr and DepthResMgr turn templates into scene objects: the name, parent and
 * placement of a copy, what a missing template gives, and how the load mode changes the outcome.
 * The checks on copies run over a table of routes, so the different entry points have to agree.
 * Templates and materials come from a fixture folder set as the resource root. The load mode is
 * shared static state that outlives a test, which is why the singletons are reset both before and
 * after each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/Material.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "framework/messaging/Singleton.h"
#include "framework/res/DepthResMgr.h"
#include "framework/res/ResTagConstants.h"
#include "framework/res/SimpleResMgr.h"
#include "framework/ui/ReferenceCollector.h"

using namespace Vudura;

namespace {

// The folder comes from the build as a macro. The same string is part of an expected log line
// further down, so the two stay in step.
const std::string FIXTURES = std::string(CUBEPAIRS_TEST_DIR) + "/framework/fixtures/res";

class SimpleResMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        SingletonRegistry::ResetAllForTesting();
        engine.GetService<engine::Resources>().SetRoot(FIXTURES);
        root = engine::GameObject::Create("Root");
        // Away from the origin, so a copy placed under this parent can be told from one left at
        // the world's zero point.
        root->transform()->SetLocalPosition({10, 0, 0});
    }
    void TearDown() override { SingletonRegistry::ResetAllForTesting(); }

    engine::Engine engine;
    engine::GameObject* root = nullptr;
};

using Make =
    std::function<engine::GameObject*(const std::string& path, engine::GameObject* parent, const std::string& name)>;

// One way to make a copy, with the label that names it when a check fails.
struct Route {
    const char* name;
    Make make;
};

const Route ROUTES[] = {
    {"Instantiation", [](auto& p, auto* parent, auto& n) { return SimpleResMgr::Ins().Instantiation(p, parent, n); }},
    {"InstantiationRes",
     [](auto& p, auto* parent, auto& n) { return SimpleResMgr::Ins().InstantiationRes(p, parent, n); }},
    {"DepthResMgr.Instantiation",
     [](auto& p, auto* parent, auto& n) {
         // This manager also wants a tag. Fixing it here gives the call the same three arguments
         // as the other routes.
         return DepthResMgr::Ins().Instantiation(ResTagConstants::LOADING, p, parent, n);
     }},
};

}  // namespace

TEST_F(SimpleResMgrTest, CopiesAreNamedAndPlacedTheFrameworksWay) {
    for (const Route& route : ROUTES) {
        // The template puts its root at (3, 4, 5), turned and doubled; the framework resets that.
        engine::GameObject* view = route.make("Prefabs/GMView", root, "");
        ASSERT_TRUE(view) << route.name;
        // An empty name means the last part of the path: "Prefabs/GMView" gives "GMView".
        EXPECT_EQ(view->GetName(), "GMView") << route.name;
        EXPECT_EQ(view->parent(), root) << route.name;
        EXPECT_EQ(view->transform()->localPosition(), glm::vec3(0)) << route.name;
        // The quaternion takes w first, so this is no rotation at all.
        EXPECT_EQ(view->transform()->localRotation(), glm::quat(1, 0, 0, 0)) << route.name;
        EXPECT_EQ(view->transform()->localScale(), glm::vec3(1)) << route.name;
        // The world position equals the parent's, which holds only if the copy is attached and its
        // own offset is cleared.
        EXPECT_EQ(view->transform()->position(), glm::vec3(10, 0, 0)) << route.name;

        engine::GameObject* named = route.make("Prefabs/GMView", root, "Debug");
        ASSERT_TRUE(named) << route.name;
        EXPECT_EQ(named->GetName(), "Debug") << route.name;

        // Counted just before the call, as each earlier route has left a root object behind.
        const int roots = engine.ActiveScene()->rootCount();
        engine::GameObject* top = route.make("Prefabs/GMView", nullptr, "");
        ASSERT_TRUE(top) << route.name;
        EXPECT_EQ(top->parent(), nullptr) << route.name;
        EXPECT_EQ(engine.ActiveScene()->rootCount(), roots + 1) << route.name;
    }
}

TEST_F(SimpleResMgrTest, EveryCloneMarkIsRemoved) {
    // One mark sits in the middle and one at the end, so cutting only a trailing mark would leave
    // "A(Clone)B" and fail.
    auto source = engine::Template::Parse("inline", R"j({"name": "A(Clone)B(Clone)"})j");
    engine::GameObject* copy = SimpleResMgr::PlaceCopy(source.get(), "inline", root, "");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "AB");
}

TEST_F(SimpleResMgrTest, TypedInstantiationMakesOneObjectPerCall) {
    for (int call = 1; call <= 3; ++call) {
        auto* refs = SimpleResMgr::Ins().Instantiation<ReferenceCollector>("Prefabs/GMView", root);
        ASSERT_TRUE(refs);
        EXPECT_EQ(refs->gameObject()->parent(), root);
        // The count grows by one each time, so finding the component must not cost a second copy.
        EXPECT_EQ(root->childCount(), call);
    }
    // Even a type that the object has from the start goes the same way: the transform returned is
    // that of the copy's root.
    EXPECT_EQ(SimpleResMgr::Ins().Instantiation<engine::Transform>("Prefabs/GMView", root)->gameObject()->GetName(),
              "GMView");
    // With no object there is no component either, so the caller gets null and has to check for
    // it.
    EXPECT_EQ(SimpleResMgr::Ins().Instantiation<ReferenceCollector>("Prefabs/Nope", root), nullptr);
}

TEST_F(SimpleResMgrTest, AMissingTemplateIsAnErrorAndNull) {
    for (const Route& route : ROUTES) {
        // A new capture for each route, so each has to log the error itself and cannot pass on the
        // line of the one before.
        engine::ScopedLogCapture log;
        EXPECT_EQ(route.make("Prefabs/Nope", root, ""), nullptr) << route.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot instantiate \"Prefabs/Nope\"")) << route.name;
    }
    // No route may leave a half-made object under the parent.
    EXPECT_EQ(root->childCount(), 0);
}

TEST_F(SimpleResMgrTest, LoadReadsTheBuiltInStoreInEitherMode) {
    for (ResLoadType mode : {ResLoadType::Resource, ResLoadType::AssetBundle}) {
        // The mode is static and would stay set for later tests; the reset in TearDown puts it
        // back.
        SimpleResMgr::SetResLoadType(mode);
        auto gray = SimpleResMgr::Ins().Load<engine::Material>("Common/Res/Materials/Gray");
        ASSERT_TRUE(gray);
        EXPECT_EQ(gray->shader(), "UI/Grey");
    }
}

TEST_F(SimpleResMgrTest, AsynchronousLoadsFollowTheMode) {
    struct Case {
        ResLoadType mode;
        std::string log;
    };
    const Case cases[] = {
        // The development-time loader has no asset database in a shipped game: null, at once.
        {ResLoadType::Resource, "找不到该文件的后缀名!!!!!!!  ++" + FIXTURES + "/Art/Common/Res/Materials/Gray"},
        {ResLoadType::AssetBundle, "no asset bundle loader is present, \"Common/Res/Materials/Gray\""},
    };
    for (const Case& c : cases) {
        SimpleResMgr::SetResLoadType(c.mode);
        engine::ScopedLogCapture log;
        int calls = 0;
        // Starts as a real material, so that a null afterwards shows the callback passed null and
        // was not simply left out.
        std::shared_ptr<engine::Material> got = std::make_shared<engine::Material>();
        SimpleResMgr::Ins().LoadAsyn<engine::Material>("Common/Res/Materials/Gray", [&](auto asset) {
            ++calls;
            got = asset;
        });
        // Checked with no frame in between: the callback has already run when LoadAsyn returns,
        // which also lets it write to locals by reference.
        EXPECT_EQ(calls, 1) << c.log;
        EXPECT_EQ(got, nullptr) << c.log;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.log)) << c.log;

        calls = 0;
        // Starts as the root for the same reason: it has to be overwritten with null.
        engine::GameObject* made = root;
        SimpleResMgr::Ins().InstantiationAsyn("Prefabs/GMView", root, [&](engine::GameObject* o) {
            ++calls;
            made = o;
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(made, nullptr) << "no template came, so no object";
        EXPECT_EQ(root->childCount(), 0);
    }
}

TEST_F(SimpleResMgrTest, TheModeStartsAsResourceAndTestResetsRestoreIt) {
    // The reset in SetUp has just run, so this is the starting mode whatever an earlier test
    // chose.
    EXPECT_EQ(SimpleResMgr::GetResLoadType(), ResLoadType::Resource);
    SimpleResMgr::SetResLoadType(ResLoadType::AssetBundle);
    SingletonRegistry::ResetAllForTesting();
    EXPECT_EQ(SimpleResMgr::GetResLoadType(), ResLoadType::Resource);
}
