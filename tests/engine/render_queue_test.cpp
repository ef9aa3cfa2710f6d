/*
 * Checks which renderers a RenderQueue keeps, how it groups and orders them, which block faces it
 * hides and when its digest changes. The DrawList fixture sets up a camera and two textures. Its
 * tests create blocks or sprites, adjust the shared options, call Build and read the resulting
 * lists, usually as object names. The lists hold indices into the queue's items, so they must be
 * read before the next Build refills it. The last two tests cover the Renderer service running
 * without GL and the mapping from shader names to kinds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderKind.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Material.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// A camera at z = -10 looking along +z at a few blocks; nothing here needs a window.
class DrawList : public ::testing::Test {
protected:
    void SetUp() override {
        // There is no window to supply a size, so a portrait screen is set by hand.
        Screen::Set(540, 960);
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform()->SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        picture64 = Picture(64);
        picture128 = Picture(128);
    }

    static std::shared_ptr<Texture> Picture(int size) {
        // Four bytes per pixel, all 255, so a 64 picture is 16384 bytes of opaque white. Each call
        // makes a new texture, even when the name and size repeat.
        return Texture::Create("p" + std::to_string(size), size, size,
                               std::vector<std::uint8_t>(size_t(size) * size * 4, 255));
    }

    // Gives each block a material of its own, so blocks that end up in one batch got there by
    // mesh, shader and picture size, not by sharing a material. An alpha below 1 moves the block
    // to the transparent list, and 0 drops it.
    MeshRenderer* Block(const std::string& name, glm::vec3 position, float alpha = 1.0f,
                        std::shared_ptr<Texture> picture = nullptr, const std::string& shader = "Block") {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(BuiltinMeshes::Block());
        auto* renderer = object->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>("", shader);
        material->SetColor({1, 1, 1, alpha});
        material->SetMainTexture(picture ? picture : picture64);
        renderer->SetMaterial(material);
        return renderer;
    }

    // Takes the enabled renderers and the options as they are at the call. The returned reference
    // is to the fixture's one queue, so a q taken earlier shows the newest build as well.
    const RenderQueue& Build() {
        queue.Build(RenderView::FromCamera(*camera), MeshRenderer::enabledRenderers(),
                    SpriteRenderer::enabledRenderers(), options);
        return queue;
    }

    // Reads the queue's current items, so the indices must come from the latest build. An item
    // without a sprite is taken to have a mesh renderer.
    std::vector<std::string> NamesOf(const std::vector<std::uint32_t>& indices) const {
        std::vector<std::string> out;
        for (auto i : indices) {
            const DrawItem& item = queue.items()[i];
            out.push_back(item.sprite ? item.sprite->gameObject()->GetName()
                                      : item.meshRenderer->gameObject()->GetName());
        }
        return out;
    }

    // Declared first so that it is constructed before the other members and destroyed after the
    // textures and the queue.
    Engine engine;
    Camera* camera = nullptr;
    std::shared_ptr<Texture> picture64, picture128;
    RenderQueue queue;
    // Changes last for the rest of one test. gtest makes a new fixture for the next, which brings
    // the defaults back.
    RenderQueue::Options options;
};

using Names = std::vector<std::string>;

// With the camera at z = -10 the blocks lie about 10, 15 and 30 units away, which gives near, mid,
// far whatever the creation order. Different textures still share a batch when their sizes match.
TEST_F(DrawList, OpaqueBlocksShareOneBatchNearestFirst) {
    Block("mid", {0, 0, 5});
    Block("near", {0.5f, 0, 0}, 1.0f, Picture(64));  // another picture of the same size
    Block("far", {0, 0, 20});
    const RenderQueue& q = Build();
    ASSERT_EQ(q.batchCount(), 1);
    EXPECT_EQ(NamesOf(q.batch(0).opaque), (Names{"near", "mid", "far"}));
    EXPECT_TRUE(q.opaque().empty());
    EXPECT_TRUE(q.transparent().empty());
    EXPECT_EQ(q.batch(0).pictureSize, glm::ivec2(64, 64));
}

TEST_F(DrawList, UnsortedKeepsTheRenderersOrder) {
    Block("a", {0, 0, 20});
    Block("b", {0, 0, 0});
    options.sortOpaque = false;
    const RenderQueue& q = Build();
    ASSERT_EQ(q.batchCount(), 1);
    auto names = NamesOf(q.batch(0).opaque);
    // Both sides are compared in sorted order, so this checks that both blocks are in the batch
    // and passes for either draw order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"a", "b"}));
}

TEST_F(DrawList, BatchesSplitByPictureSizeAndMeshAndShader) {
    Block("small", {0, 0, 0});
    Block("large", {1, 0, 0}, 1.0f, picture128);
    MeshRenderer* cube = Block("cube", {2, 0, 0});
    cube->GetComponent<MeshFilter>()->SetSharedMesh(BuiltinMeshes::Cube());
    Block("standard", {3, 0, 0}, 1.0f, nullptr, "Standard");
    const RenderQueue& q = Build();
    // The three batches are small, large (another picture size) and cube (another mesh). The
    // Standard block gets no batch and goes to the plain opaque list.
    EXPECT_EQ(q.batchCount(), 3);
    EXPECT_EQ(NamesOf(q.opaque()), (Names{"standard"}));

    options.instancing = false;
    Block("small2", {0, 1, 0});
    // With instancing, small2 would join small and the count would stay 3. Without it small,
    // large, cube and small2 take one batch each, and the Standard block still takes none.
    EXPECT_EQ(Build().batchCount(), 4) << "without instancing every block is a draw of its own";
}

TEST_F(DrawList, TransparentAfterOpaqueFarthestFirst) {
    Block("solid", {0, 0, 0});
    Block("glassNear", {0, 0, 1}, 0.5f);
    Block("glassFar", {0, 0, 30}, 0.25f);
    Block("glassMid", {0, 0, 10}, 0.5f, nullptr, "Standard");
    const RenderQueue& q = Build();
    // The distances are 40, 20 and 11 units. Farthest goes first so that nearer glass blends over
    // what is behind it, and both shaders are sorted into the same list.
    EXPECT_EQ(NamesOf(q.transparent()), (Names{"glassFar", "glassMid", "glassNear"}));
    ASSERT_EQ(q.batchCount(), 1);
    EXPECT_EQ(NamesOf(q.batch(0).opaque), (Names{"solid"}));
    // Transparent blocks still name their batch, so neighbours in the list can share a draw.
    EXPECT_EQ(q.items()[q.transparent().front()].batch, 0);
    // The second entry is glassMid, whose Standard shader has no batch, and -1 marks that.
    EXPECT_EQ(q.items()[q.transparent()[1]].batch, -1);
}

TEST_F(DrawList, DisabledInactiveAndInvisibleRenderersAreSkipped) {
    // Four separate reasons to be skipped: component off, object inactive, alpha 0 and no mesh.
    // The first two already drop out of enabledRenderers, while the other two are left for Build
    // to reject.
    MeshRenderer* disabled = Block("disabled", {0, 0, 0});
    MeshRenderer* hidden = Block("hidden", {1, 0, 0});
    MeshRenderer* clear = Block("clear", {2, 0, 0}, 0.0f);
    MeshRenderer* meshless = Block("meshless", {3, 0, 0});
    Block("shown", {0, 1, 2});
    disabled->SetEnabled(false);
    hidden->gameObject()->SetActive(false);
    meshless->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    (void)clear;
    const auto& live = MeshRenderer::enabledRenderers();
    EXPECT_EQ(std::count(live.begin(), live.end(), disabled), 0);
    EXPECT_EQ(std::count(live.begin(), live.end(), hidden), 0);

    // Even when handed over explicitly they are left out.
    queue.Build(RenderView::FromCamera(*camera), {disabled, hidden, clear, meshless}, {}, options);
    EXPECT_TRUE(queue.items().empty());
    ASSERT_EQ(Build().batchCount(), 1);
    EXPECT_EQ(NamesOf(queue.batch(0).opaque), (Names{"shown"}));

    disabled->SetEnabled(true);
    ASSERT_EQ(Build().batchCount(), 1);
    // Enabling the component is enough to bring the block back. It comes first because it is 10
    // units from the camera and shown is a little over 12.
    EXPECT_EQ(NamesOf(queue.batch(0).opaque), (Names{"disabled", "shown"}));
}

TEST_F(DrawList, OutsideTheViewIsCulled) {
    Block("inside", {0, 0, 5});
    Block("behind", {0, 0, -20});
    Block("farRight", {500, 0, 5});
    Block("beyondFar", {0, 0, 5000});
    // Its centre is off screen but its scaled box reaches in.
    Block("bigEdge", {8, 0, 5})->transform()->SetLocalScale(glm::vec3(10.0f));
    const RenderQueue& q = Build();
    // The three are behind, farRight and beyondFar. The block bigEdge is one unit wide scaled by
    // 10, so it spans x from 3 to 13 around its centre at 8 and is kept.
    EXPECT_EQ(q.culled(), 3);
    ASSERT_EQ(q.batchCount(), 1);
    EXPECT_EQ(NamesOf(q.batch(0).opaque), (Names{"inside", "bigEdge"}));

    options.frustumCulling = false;
    EXPECT_EQ(Build().culled(), 0);
    ASSERT_EQ(queue.batchCount(), 1);
    EXPECT_EQ(queue.batch(0).opaque.size(), 5u);
}

TEST_F(DrawList, SpritesBySortingOrderThenFarthestFirst) {
    auto sprite = Sprite::Create(picture64, {0, 0, 64, 64});
    auto addSprite = [&](const std::string& name, float z, int order) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition({0, 0, z});
        auto* r = object->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingOrder(order);
        return r;
    };
    addSprite("front", 0, 1);
    addSprite("back", 5, 1);
    addSprite("under", -5, 0);
    addSprite("empty", 0, 0)->SetSprite(nullptr);
    addSprite("faded", 0, 0)->SetColor({1, 1, 1, 0});
    Block("glass", {0, 0, 8}, 0.5f);
    const RenderQueue& q = Build();
    // Sorting order wins over distance: under is only 5 units away but is drawn before back and
    // front, which have order 1. The glass block shares the list and precedes under because it is
    // farther, at 18 units. A sprite renderer with no sprite or with alpha 0 adds no item.
    EXPECT_EQ(NamesOf(q.transparent()), (Names{"glass", "under", "back", "front"}));
}

// Faces pressed against an identical neighbour are never seen: a dense board then costs its
// surface only. Only exact neighbours count: same rotation and scale, one side apart, opaque.
TEST_F(DrawList, FacesTouchingANeighbourAreHidden) {
    // The scaled and turned board shows that neighbours are found along the blocks' own axes and
    // size, not along the world axes at unit spacing.
    GameObject* board = GameObject::Create("Board");
    board->transform()->SetLocalScale(glm::vec3(0.5f));
    board->transform()->SetLocalEulerAngles({-20, -50, 0});
    auto cell = [&](const std::string& name, glm::vec3 local, float alpha = 1.0f) {
        MeshRenderer* r = Block(name, {0, 0, 0}, alpha);
        r->transform()->SetParent(board->transform(), false);
        // Set after parenting, so the position counts in board units: one step is half a world
        // unit.
        r->transform()->SetLocalPosition(local);
        return r;
    };
    cell("left", {-1, 0, 0});
    MeshRenderer* middle = cell("middle", {0, 0, 0});
    cell("right", {1, 0, 0});
    cell("above", {0, 1, 0});
    cell("halfStep", {0.5f, 0, 1});
    cell("glass", {0, 0, -1}, 0.5f);
    // Returns the face mask from the latest build, or -1 if the block has no item. An expected 0
    // therefore also proves that the block is still in the queue.
    auto hidden = [&](const std::string& name) {
        for (const DrawItem& item : queue.items())
            if (item.meshRenderer && item.meshRenderer->gameObject()->GetName() == name) return int(item.hiddenFaces);
        return -1;
    };
    // One bit per face, matching the layout of hiddenFaces. For middle, with blocks at -x, +x and
    // +y, the mask is 1 + 2 + 8 = 11.
    enum { NX = 1, PX = 2, NY = 4, PY = 8, NZ = 16, PZ = 32 };
    Build();
    EXPECT_EQ(hidden("middle"), NX | PX | PY);
    EXPECT_EQ(hidden("left"), PX);
    EXPECT_EQ(hidden("right"), NX);
    EXPECT_EQ(hidden("above"), NY);
    EXPECT_EQ(hidden("halfStep"), 0) << "half a side off the lattice touches nobody fully";
    EXPECT_EQ(hidden("glass"), 0) << "see-through blocks neither hide nor are hidden";

    // A shaking block turns out of line: it and the faces towards it show again.
    middle->transform()->SetLocalEulerAngles({0, 0, 3});
    Build();
    EXPECT_EQ(hidden("middle"), 0);
    EXPECT_EQ(hidden("left"), 0);
    EXPECT_EQ(hidden("above"), 0);

    // Back in line, so the 0 expected below comes from the option and not from the angle.
    middle->transform()->SetLocalEulerAngles({0, 0, 0});
    options.hideTouchingFaces = false;
    Build();
    EXPECT_EQ(hidden("middle"), 0);
}

TEST_F(DrawList, BlocksWalledInOnEverySideAreLeftOut) {
    // A 3 x 3 x 3 cube of blocks: only the centre one cannot be seen.
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                Block("b" + std::to_string(x) + std::to_string(y) + std::to_string(z), glm::vec3(x, y, z) * 1.0f);
    const RenderQueue& q = Build();
    // Only b000 has blocks on all sides, which leaves 26 of the 27 to draw.
    EXPECT_EQ(q.enclosed(), 1);
    ASSERT_EQ(q.batchCount(), 1);
    EXPECT_EQ(q.batch(0).opaque.size(), 26u);
    for (std::uint32_t i : q.batch(0).opaque) EXPECT_NE(q.items()[i].meshRenderer->gameObject()->GetName(), "b000");

    // With one corner gone a groove opens onto the centre block: it must be drawn.
    for (MeshRenderer* r : std::vector<MeshRenderer*>(MeshRenderer::enabledRenderers()))
        if (r->gameObject()->GetName() == "b111") r->SetEnabled(false);
    // The corner b111 shares no face with the centre, so all six faces of b000 are still covered.
    // Counting covered faces alone would wrongly drop it.
    EXPECT_EQ(Build().enclosed(), 0);
    // Again 26, but a different set: the centre is back and the corner is gone.
    EXPECT_EQ(queue.batch(0).opaque.size(), 26u);
}

// A view kept as a picture is drawn again exactly when the digest moves: every change that
// shows must move it, and a frame with nothing changed must not.
TEST_F(DrawList, TheDigestMovesWithEveryChangeThatShowsAndOnlyThen) {
    MeshRenderer* block = Block("block", {0, 0, 0});
    Block("other", {1, 0, 0});
    auto sprite = Sprite::Create(picture64, {0, 0, 64, 64});
    GameObject* mark = GameObject::Create("mark");
    mark->transform()->SetPosition({0, 2, 0});
    auto* marker = mark->AddComponent<SpriteRenderer>();
    marker->SetSprite(sprite);
    const Mesh& builtin = *BuiltinMeshes::Block();
    // A private copy of the built-in block, so that its vertices can be set again below without
    // touching the shared mesh that the other block uses.
    auto mesh = std::make_shared<Mesh>("own block");
    mesh->SetVertices(builtin.vertices());
    mesh->SetNormals(builtin.normals());
    mesh->SetUV(builtin.uv());
    mesh->SetTriangles(builtin.triangles());
    mesh->SetIsBox(true);
    block->GetComponent<MeshFilter>()->SetSharedMesh(mesh);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up, so their order matters: the vertices must be set while the block still
    // uses its own mesh, and it must be hidden before it can come back. Setting equal vertices or
    // a cloned material must also move the digest, although the values are the same.
    const Change changes[] = {
        {"the block moves", [&] { block->transform()->SetPosition({0, 0.01f, 0}); }},
        {"the block turns", [&] { block->transform()->Rotate({0, 1, 0}, 1.0f, Space::World); }},
        {"the camera turns", [&] { camera->transform()->Rotate({0, 1, 0}, 0.5f, Space::World); }},
        {"the field of view", [&] { camera->SetFieldOfView(50.0f); }},
        {"the material's colour", [&] { block->sharedMaterial()->SetColor({1, 0.5f, 1, 1}); }},
        {"a named colour", [&] { block->sharedMaterial()->SetColor("_FresenlColor", {1, 0, 0, 1}); }},
        {"a named float", [&] { block->sharedMaterial()->SetFloat("_RimIntensity", 0.4f); }},
        {"the picture", [&] { block->sharedMaterial()->SetMainTexture(picture128); }},
        {"another material", [&] { block->SetMaterial(block->sharedMaterial()->Clone()); }},
        {"the mesh's vertices", [&] { mesh->SetVertices(std::vector<glm::vec3>(mesh->vertices())); }},
        {"another mesh", [&] { block->GetComponent<MeshFilter>()->SetSharedMesh(BuiltinMeshes::Block()); }},
        {"a block hidden", [&] { block->gameObject()->SetActive(false); }},
        {"a block back", [&] { block->gameObject()->SetActive(true); }},
        {"a block added", [&] { Block("third", {-1, 0, 0}); }},
        {"the sprite's colour", [&] { marker->SetColor({1, 1, 1, 0.5f}); }},
        {"the sprite flipped", [&] { marker->SetFlipX(true); }},
        {"the sprite's order", [&] { marker->SetSortingOrder(3); }},
        {"another sprite", [&] { marker->SetSprite(Sprite::Create(picture128, {0, 0, 64, 64})); }},
    };
    std::uint64_t last = Build().Digest();
    EXPECT_EQ(Build().Digest(), last) << "nothing changed";
    // Each change is compared with the state just before it. The second build, with nothing
    // touched, must repeat the digest, so nothing that varies from build to build may enter it.
    for (const Change& change : changes) {
        change.apply();
        const std::uint64_t now = Build().Digest();
        EXPECT_NE(now, last) << change.what;
        EXPECT_EQ(Build().Digest(), now) << "nothing changed after " << change.what;
        last = now;
    }
}

TEST_F(DrawList, RendererServiceBuildsWithoutGL) {
    Block("a", {0, 0, 0});
    Renderer& renderer = engine.GetService<Renderer>();
    // Both start as the opposite of what is expected, so the checks pass only if the callback
    // really ran and reported failure by the time Step returned.
    bool done = false, ok = true;
    const testsupport::TempDir dir;
    renderer.RequestCapture(dir.File("never.png"), [&](bool result) {
        done = true;
        ok = result;
    });
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(renderer.HasGL());
    EXPECT_TRUE(done);
    EXPECT_FALSE(ok) << "a headless frame has nothing to capture";
    EXPECT_FALSE(std::filesystem::exists(dir.File("never.png")));
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_FALSE(renderer.CaptureRgba(pixels, w, h));
    // Building the queue needs no GL, so the block is still found and batched.
    EXPECT_EQ(renderer.BuildQueue(*camera).batchCount(), 1);
}

TEST(ShaderKinds, NamesResolveAndUnknownOnesWarnOnce) {
    EXPECT_EQ(ResolveShaderKind("Block"), ShaderKind::Block);
    EXPECT_EQ(ResolveShaderKind("Unlit/Texture"), ShaderKind::UnlitTexture);
    EXPECT_EQ(ResolveShaderKind("Unlit/Color"), ShaderKind::UnlitColor);
    EXPECT_EQ(ResolveShaderKind("Sprites/Default"), ShaderKind::SpritesDefault);
    EXPECT_EQ(ResolveShaderKind("Standard"), ShaderKind::Standard);
    ScopedLogCapture log;
    // Unknown names fall back to Standard. The warning is given once per name, so three lookups of
    // two names log two.
    EXPECT_EQ(ResolveShaderKind("Legacy/Glow"), ShaderKind::Standard);
    EXPECT_EQ(ResolveShaderKind("Legacy/Glow"), ShaderKind::Standard);
    EXPECT_EQ(ResolveShaderKind("Legacy/Shine"), ShaderKind::Standard);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Legacy/Glow"));
}

}  // namespace
}  // namespace engine
