#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDiff.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Material.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/HiddenWindow.h"
#include "support/ScopedEnv.h"

namespace engine {
namespace {

using Outcome = SceneDiff::Outcome;
const glm::ivec4 VIEW{0, 0, 100, 100};

int A = 0, B = 0, C = 0, D = 0;  // identities

TEST(SceneDiff, TellsWhatToDrawAgainFromTheItemsBeforeAndAfter) {
    struct Item {
        const void* id;
        std::uint64_t look;
        glm::ivec4 rect;
    };
    const glm::ivec4 ra{10, 10, 20, 20}, rb{50, 50, 60, 60}, rc{80, 10, 90, 20};
    struct Case {
        const char* what;
        std::vector<Item> after;
        std::uint64_t keyAfter;
        bool held;
        Outcome expected;
        glm::ivec4 mustCover;  // x0, y0, x1, y1 the rects must include (empty: none)
    };
    const std::vector<Item> before = {{&A, 1, ra}, {&B, 2, rb}, {&C, 3, rc}};
    const Case cases[] = {
        {"nothing changed", before, 7, true, Outcome::Unchanged, {}},
        {"the picture was lost", before, 7, false, Outcome::Whole, {}},
        {"the view moved", before, 8, true, Outcome::Whole, {}},
        {"one look changed", {{&A, 1, ra}, {&B, 9, rb}, {&C, 3, rc}}, 7, true, Outcome::Partial, rb},
        {"one moved: old and new place", {{&A, 1, ra}, {&B, 2, {60, 50, 70, 60}}, {&C, 3, rc}}, 7, true,
         Outcome::Partial, {50, 50, 70, 60}},
        {"one went", {{&A, 1, ra}, {&C, 3, rc}}, 7, true, Outcome::Partial, rb},
        {"one came", {{&A, 1, ra}, {&B, 2, rb}, {&C, 3, rc}, {&D, 4, {30, 30, 35, 35}}}, 7, true,
         Outcome::Partial, {30, 30, 35, 35}},
        {"two steady ones swapped their order", {{&B, 2, rb}, {&A, 1, ra}, {&C, 3, rc}}, 7, true, Outcome::Whole, {}},
        {"one drawn twice", {{&A, 1, ra}, {&A, 1, ra}, {&B, 2, rb}, {&C, 3, rc}}, 7, true, Outcome::Whole, {}},
        {"most of the view changed", {{&A, 1, ra}, {&B, 5, {0, 0, 100, 80}}, {&C, 3, rc}}, 7, true, Outcome::Whole, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneDiff diff;
        diff.Begin(7, VIEW);
        for (const Item& item : before) diff.Add(item.id, item.look, item.rect);
        EXPECT_EQ(diff.Finish(false), Outcome::Whole) << "a first frame has nothing to compare with";
        diff.Begin(c.keyAfter, VIEW);
        for (const Item& item : c.after) diff.Add(item.id, item.look, item.rect);
        ASSERT_EQ(diff.Finish(c.held), c.expected);
        if (c.expected == Outcome::Whole) {
            EXPECT_EQ(diff.pixels(), 100 * 100);
        }
        if (c.expected != Outcome::Partial) continue;
        ASSERT_LE(int(diff.rects().size()), SceneDiff::MAX_RECTS);
        std::int64_t area = 0;
        for (const glm::ivec4& r : diff.rects()) area += std::int64_t(r.z) * r.w;
        EXPECT_EQ(diff.pixels(), area);
        EXPECT_LT(area, 100 * 100 / 4) << "only the changed item's rects";
        // Every pixel of the changed rect lies in some rect drawn.
        for (int y = c.mustCover.y; y < c.mustCover.w; ++y)
            for (int x = c.mustCover.x; x < c.mustCover.z; ++x) {
                bool inside = false;
                for (const glm::ivec4& r : diff.rects())
                    inside = inside || (x >= r.x && x < r.x + r.z && y >= r.y && y < r.y + r.w);
                ASSERT_TRUE(inside) << x << "," << y;
            }
    }
}

TEST(SceneDiff, JoinsRectsDownToAFewWithoutLosingAnyPixel) {
    std::vector<glm::ivec4> rects;
    for (int i = 0; i < 12; ++i) rects.push_back({i * 8, (i % 3) * 20, i * 8 + 6, (i % 3) * 20 + 6});
    rects.push_back({5, 5, 5, 9});  // empty
    const std::vector<glm::ivec4> original = rects;
    SceneDiff::Join(rects, 4);
    ASSERT_LE(rects.size(), 4u);
    for (const glm::ivec4& o : original) {
        if (o.z <= o.x) continue;
        bool covered = false;
        for (const glm::ivec4& r : rects) covered = covered || (r.x <= o.x && r.y <= o.y && r.z >= o.z && r.w >= o.w);
        EXPECT_TRUE(covered) << o.x << "," << o.y;
    }
    // Joined where the box around both is no larger than the two apart; far ones stay apart.
    std::vector<glm::ivec4> overlapping = {{0, 0, 10, 10}, {2, 0, 12, 10}, {40, 40, 50, 50}};
    SceneDiff::Join(overlapping, 4);
    ASSERT_EQ(overlapping.size(), 2u);
    EXPECT_EQ(overlapping[0], glm::ivec4(0, 0, 12, 10));
}

constexpr int SIZE = 256;

std::shared_ptr<Texture> Picture(glm::u8vec3 a, glm::u8vec3 b) {
    const int n = 32;
    std::vector<std::uint8_t> rgba(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const glm::u8vec3 c = ((x / 8 + y / 8) % 2) ? a : b;
            std::uint8_t* p = &rgba[(size_t(y) * n + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    return Texture::Create("Pictures/checks", n, n, std::move(rgba));
}

// A small board under a camera at z = -6 looking along +z, with a picture behind it.
class RetainedScene : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        auto backend = testsupport::OpenHiddenWindow(SIZE, SIZE);
        ASSERT_NE(backend, nullptr) << "a display is set but no GL 3.3 window opens";
        EngineConfig config;
        config.backend = std::move(backend);
        engine = std::make_unique<Engine>(std::move(config));
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform()->SetPosition({0, 0, -6});
        camera = eye->AddComponent<Camera>();
        camera->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1.0f});
        renderer = &engine->GetService<Renderer>();
        renderer->SetBackground(Picture({200, 40, 40}, {40, 40, 200}));
        red = Picture({255, 0, 0}, {255, 255, 255});
        green = Picture({0, 255, 0}, {0, 0, 0});
        // A row of three and a block far behind the middle one, hidden by it.
        for (int x = -1; x <= 1; ++x) row.push_back(Block({x * 1.2f, 0.0f, 0.0f}, x == 0 ? green : red));
        behind = Block({0.0f, 0.0f, 2.5f}, red);
        ASSERT_TRUE(renderer->sceneRetained());
    }

    MeshRenderer* Block(glm::vec3 position, std::shared_ptr<Texture> picture) {
        GameObject* object = GameObject::Create("Block");
        object->transform()->SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(BuiltinMeshes::Block());
        auto* r = object->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>("", "Block");
        material->SetMainTexture(std::move(picture));
        r->SetMaterial(material);
        return r;
    }

    void Capture(std::vector<std::uint8_t>& pixels, Renderer::SceneRedraw redraw) {
        int width = 0, height = 0;
        ASSERT_TRUE(renderer->CaptureRgba(pixels, width, height, redraw));
        ASSERT_EQ(width, Screen::width());
        ASSERT_EQ(height, Screen::height());
    }

    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    Renderer* renderer = nullptr;
    std::shared_ptr<Texture> red, green;
    std::vector<MeshRenderer*> row;
    MeshRenderer* behind = nullptr;
};

int MaxDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return 256;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

TEST_F(RetainedScene, EveryFrameDrawnAsChangedEqualsTheSameFrameDrawnWhole) {
    enum class Drawn { Skipped, Partial, Whole };
    struct Step {
        const char* what;
        std::function<void()> change;
        Drawn drawn;
    };
    GameObject* added = nullptr;
    GameObject* sprite = nullptr;
    const Step steps[] = {
        {"standing still", [] {}, Drawn::Skipped},
        {"one block moves", [&] { row[0]->transform()->SetPosition({-1.2f, 0.4f, 0.0f}); }, Drawn::Partial},
        {"one block is tinted", [&] { row[2]->material()->SetColor({0.55f, 0.13f, 0.09f, 1.0f}); }, Drawn::Partial},
        {"one block shows another picture", [&] { row[2]->material()->SetMainTexture(green); }, Drawn::Partial},
        {"one block fades", [&] { row[0]->material()->SetColor({1, 1, 1, 0.5f}); }, Drawn::Partial},
        {"the block in front goes, the one behind shows",
         [&] { row[1]->gameObject()->SetActive(false); }, Drawn::Partial},
        {"one block appears", [&] { added = Block({0.6f, -1.3f, -0.5f}, green)->gameObject(); }, Drawn::Partial},
        {"a sprite appears over the blocks",
         [&] {
             sprite = GameObject::Create("Sprite");
             sprite->transform()->SetPosition({0.6f, -1.2f, -1.5f});
             sprite->AddComponent<SpriteRenderer>()->SetSprite(
                 Sprite::Create(green, {0, 0, 32, 32}, glm::vec2(0.5f), glm::vec4(0.0f), "checks", 64.0f));
         },
         Drawn::Partial},
        {"the added block goes", [&] { added->SetActive(false); }, Drawn::Partial},
        {"the camera turns", [&] { camera->transform()->Rotate({0, 0, 1}, 10.0f); }, Drawn::Whole},
        {"still after the turn", [] {}, Drawn::Skipped},
        {"the camera's picture is called stale", [&] { camera->Invalidate(); }, Drawn::Whole},
        {"the window shrinks", [] { Screen::Set(SIZE - 40, SIZE - 16); }, Drawn::Whole},
        {"a block moves at the new size", [&] { row[2]->transform()->SetPosition({1.0f, -0.3f, 0.2f}); },
         Drawn::Partial},
    };
    std::vector<std::uint8_t> asChanged, whole;
    // The first frame has nothing to keep.
    Capture(whole, Renderer::SceneRedraw::AsChanged);
    EXPECT_EQ(renderer->stats().scenePassesWhole, 1);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Capture(asChanged, Renderer::SceneRedraw::AsChanged);
        const RenderStats stats = renderer->stats();
        Capture(whole, Renderer::SceneRedraw::Whole);
        EXPECT_EQ(MaxDifference(asChanged, whole), 0);
        const std::int64_t view = std::int64_t(Screen::width()) * Screen::height();
        switch (step.drawn) {
            case Drawn::Skipped:
                EXPECT_EQ(stats.scenePassesSkipped, 1);
                EXPECT_EQ(stats.drawCalls, 0);
                EXPECT_EQ(stats.sceneRedrawnPixels, 0);
                break;
            case Drawn::Partial:
                EXPECT_EQ(stats.scenePassesPartial, 1);
                EXPECT_GT(stats.sceneRedrawnPixels, 0);
                EXPECT_LT(stats.sceneRedrawnPixels, view / 2);
                break;
            case Drawn::Whole:
                EXPECT_EQ(stats.scenePassesWhole, 1);
                EXPECT_EQ(stats.sceneRedrawnPixels, view);
                break;
        }
    }
}

TEST_F(RetainedScene, ARunningGameRedrawsOnlyWhatChangedAndTheSwitchTurnsThatOff) {
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(renderer->stats().scenePassesWhole, 1);
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(renderer->stats().scenePassesSkipped, 1) << "a still scene draws nothing again";
    EXPECT_EQ(renderer->stats().drawCalls, 0);

    row[0]->material()->SetColor({0.55f, 0.13f, 0.09f, 1.0f});
    engine->Step(1.0f / 60.0f);
    const RenderStats one = renderer->stats();
    EXPECT_EQ(one.scenePassesPartial, 1);
    EXPECT_GT(one.sceneRedrawnPixels, 0);
    EXPECT_LT(one.sceneRedrawnPixels, std::int64_t(SIZE) * SIZE / 8) << "one block's rect";
    EXPECT_LT(one.instances, 4) << "only the blocks touching that rect";

    renderer->SetSceneRetained(false);
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(renderer->stats().scenePassesWhole, 1) << "switched off, a still scene is drawn whole";
    EXPECT_EQ(renderer->stats().instances, 4);
}

TEST(RetainedSceneSwitch, TheEnvironmentTurnsItOff) {
    const struct {
        const char* value;
        bool retained;
    } cases[] = {{nullptr, true}, {"0", false}, {"1", true}};
    for (const auto& c : cases) {
        testsupport::ScopedEnv env("CUBEPAIRS_SCENE_RETAINED", c.value);
        Renderer renderer;
        EXPECT_EQ(renderer.sceneRetained(), c.retained) << (c.value ? c.value : "unset");
    }
}

}  // namespace
}  // namespace engine
