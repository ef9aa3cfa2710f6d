#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/BlockPictureArrays.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Material.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/TempDir.h"

namespace engine {
namespace {

constexpr int SIZE = 256;
const glm::vec4 CLEAR{0.1f, 0.2f, 0.3f, 1.0f};

// A picture split in four: red top-left, green top-right, blue bottom-left, yellow bottom-right
// (or fully transparent, which shows the tile body).
std::shared_ptr<Texture> Quadrants(bool transparent = false) {
    const int n = 64;
    std::vector<std::uint8_t> rgba(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::uint8_t* p = &rgba[(size_t(y) * n + x) * 4];
            const bool right = x >= n / 2, bottom = y >= n / 2;
            p[0] = (!right && !bottom) || (right && bottom) ? 255 : 0;
            p[1] = right ? 255 : 0;
            p[2] = (!right && bottom) ? 255 : 0;
            p[3] = transparent ? 0 : 255;
        }
    return Texture::Create("Pictures/quadrants", n, n, std::move(rgba));
}

std::shared_ptr<Texture> Solid(glm::u8vec4 c, int w = 8, int h = 8) {
    std::vector<std::uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = c.r;
        rgba[i + 1] = c.g;
        rgba[i + 2] = c.b;
        rgba[i + 3] = c.a;
    }
    return Texture::Create("Pictures/solid", w, h, std::move(rgba));
}

// A hidden window with a camera at z = -3 looking along +z.
class RenderGL : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        SdlBackendOptions options;
        options.title = "render test";
        options.width = SIZE;
        options.height = SIZE;
        options.hidden = true;
        options.vsync = false;
        auto backend = SdlBackend::Create(options);
        ASSERT_NE(backend, nullptr) << "a display is set but no GL 3.3 window opens";
        EngineConfig config;
        config.backend = std::move(backend);
        engine = std::make_unique<Engine>(std::move(config));
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform()->SetPosition({0, 0, -3});
        camera = eye->AddComponent<Camera>();
        camera->SetBackgroundColor(CLEAR);
        renderer = &engine->GetService<Renderer>();
    }

    MeshRenderer* Block(glm::vec3 position, std::shared_ptr<Texture> picture, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create("Block", parent);
        object->transform()->SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(BuiltinMeshes::Block());
        auto* r = object->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>("", "Block");
        material->SetMainTexture(std::move(picture));
        material->SetFloat("_SpeuclarPower", 1.0f);
        material->SetFloat("_SpecularScale", 0.6f);
        material->SetFloat("_RimIntensity", 0.0f);
        r->SetMaterial(material);
        return r;
    }

    void Capture() {
        ASSERT_TRUE(renderer->CaptureRgba(pixels, width, height));
        ASSERT_EQ(width, Screen::width());
        ASSERT_EQ(height, Screen::height());
    }

    // The colour at a world point, as the camera sees it.
    glm::vec3 At(glm::vec3 world) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return Pixel(int(s.x), int(s.y));
    }
    // Screen pixel, bottom-left origin like Screen; the capture's rows run from the top.
    glm::vec3 Pixel(int x, int y) const {
        const std::uint8_t* p = &pixels[(size_t(height - 1 - y) * width + x) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // Mean of green over red and blue in a screen box around a world point.
    float Greenness(glm::vec3 world, int radius) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        float sum = 0;
        int count = 0;
        for (int y = int(s.y) - radius; y <= int(s.y) + radius; ++y)
            for (int x = int(s.x) - radius; x <= int(s.x) + radius; ++x) {
                const glm::vec3 c = Pixel(x, y);
                sum += c.g - 0.5f * (c.r + c.b);
                ++count;
            }
        return sum / float(count);
    }

    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    Renderer* renderer = nullptr;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(RenderGL, PictureFacesTheCameraUprightAndUnmirrored) {
    Block({0, 0, 0}, Quadrants());
    engine->Step(1.0f / 60.0f);
    ASSERT_TRUE(renderer->HasGL());
    Capture();
    // The face towards the camera is the block's -z face.
    const glm::vec3 tl = At({-0.2f, 0.2f, -0.5f}), tr = At({0.2f, 0.2f, -0.5f});
    const glm::vec3 bl = At({-0.2f, -0.2f, -0.5f}), br = At({0.2f, -0.2f, -0.5f});
    EXPECT_GT(tl.r, 0.4f);
    EXPECT_LT(tl.g, 0.2f);
    EXPECT_GT(tr.g, 0.4f);
    EXPECT_LT(tr.r, 0.2f);
    EXPECT_GT(bl.b, 0.4f);
    EXPECT_LT(bl.g, 0.2f);
    EXPECT_GT(br.r, 0.4f);
    EXPECT_GT(br.g, 0.4f);
    EXPECT_LT(br.b, 0.2f);
    // Around the block: the camera's clear colour.
    const glm::vec3 corner = Pixel(2, 2);
    EXPECT_NEAR(corner.r, CLEAR.r, 0.02f);
    EXPECT_NEAR(corner.b, CLEAR.b, 0.02f);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().instances, 1);
}

// A grid of 64 blocks of solid colours whose pictures come from PNG files, as the game's do
// (a picture made from raw pixels has no file to decode again and keeps its pixels).
struct ColourGrid {
    static constexpr int SIDE = 8, COUNT = 64;
    std::vector<std::shared_ptr<Texture>> pictures;
    std::vector<MeshRenderer*> blocks;
    std::vector<glm::vec3> centres;

    static glm::u8vec4 Colour(int i) { return {std::uint8_t(16 + 32 * (i % SIDE)), std::uint8_t(16 + 32 * (i / SIDE)), 128, 255}; }
};

// The face is lit, which scales all three channels alike: red and green against blue give
// back the block's column and row.
int SeenIndex(glm::vec3 seen) {
    if (seen.b <= 0.1f) return -1;
    const int column = int(std::lround((seen.r / seen.b * 128.0f - 16.0f) / 32.0f));
    const int row = int(std::lround((seen.g / seen.b * 128.0f - 16.0f) / 32.0f));
    return row * ColourGrid::SIDE + column;
}

class RenderGLBoard : public RenderGL {
protected:
    void MakeGrid(GameObject* board, int side = 16) {
        for (int i = 0; i < ColourGrid::COUNT; ++i) {
            const glm::u8vec4 c = ColourGrid::Colour(i);
            std::vector<std::uint8_t> rgba(size_t(side) * side * 4);
            for (size_t p = 0; p < rgba.size(); p += 4) {
                rgba[p] = c.r;
                rgba[p + 1] = c.g;
                rgba[p + 2] = c.b;
                rgba[p + 3] = c.a;
            }
            const std::string file = files.File("picture" + std::to_string(i) + ".png");
            ASSERT_TRUE(WritePng(file, side, side, rgba));
            auto bytes = FileSystem::ReadBytes(file);
            ASSERT_TRUE(bytes);
            auto picture = Texture::Decode("Pictures/" + std::to_string(i), std::move(*bytes));
            ASSERT_NE(picture, nullptr);
            grid.pictures.push_back(picture);
            const glm::vec3 at(-1.4f + 0.4f * float(i % ColourGrid::SIDE), -1.4f + 0.4f * float(i / ColourGrid::SIDE), 0.0f);
            MeshRenderer* block = Block(at, picture, board);
            block->transform()->SetLocalScale(glm::vec3(0.3f));
            // No highlight: it would add the same amount to every channel and blur the colour code.
            block->sharedMaterial()->SetFloat("_SpecularScale", 0.0f);
            grid.blocks.push_back(block);
            grid.centres.push_back(at + glm::vec3(0.0f, 0.0f, -0.15f));
        }
    }
    void ExpectEveryBlockShowsItsPicture() {
        Capture();
        for (int i = 0; i < ColourGrid::COUNT; ++i) EXPECT_EQ(SeenIndex(At(grid.centres[i])), i) << "block " << i;
    }
    // Arrays settled below full size: the camera comes close, they go back to full size with
    // every picture up again from its file, and the board still shows right from afar.
    void ExpectFullSizeWhenSeenCloser() {
        camera->transform()->SetPosition({0, 0, -0.8f});
        engine->Step(1.0f / 60.0f);
        EXPECT_EQ(renderer->pictureStats().layerSide, 64);
        EXPECT_EQ(renderer->pictureStats().uploads, 2 * ColourGrid::COUNT) << "each picture up again from its file";
        camera->transform()->SetPosition({0, 0, -3});
        engine->Step(1.0f / 60.0f);
        ExpectEveryBlockShowsItsPicture();
    }

    testsupport::TempDir files;
    ColourGrid grid;
};

// Blocks shown only later (uncovered as pairs are cleared) have their pictures waiting: the
// array is made once at the board's build, nothing is uploaded again as they appear, and the
// pictures show right although their decoded copies were dropped.
TEST_F(RenderGLBoard, ABoardsPicturesGoUpOnceWhenItIsBuilt) {
    engine->Step(1.0f / 60.0f);  // GL up, nothing drawn yet
    GameObject* board = GameObject::Create("Board");
    MakeGrid(board);
    for (int i = 8; i < ColourGrid::COUNT; ++i) grid.blocks[size_t(i)]->gameObject()->SetActive(false);
    renderer->PrepareBlockPictures(*board);
    const PictureArrayStats prepared = renderer->pictureStats();
    EXPECT_EQ(prepared.uploads, ColourGrid::COUNT);
    EXPECT_EQ(prepared.arraysMade, 1);
    EXPECT_EQ(prepared.layers, ColourGrid::COUNT) << "room for the board's pictures and no more";
    for (const auto& picture : grid.pictures) EXPECT_FALSE(picture->HasDecodedPixels()) << picture->GetPath();
    engine->Step(1.0f / 60.0f);
    // Uncovered a few rows at a time, as a board being cleared.
    for (int i = 8; i < ColourGrid::COUNT; ++i) {
        grid.blocks[size_t(i)]->gameObject()->SetActive(true);
        if (i % 8 == 7) engine->Step(1.0f / 60.0f);
    }
    EXPECT_EQ(renderer->pictureStats().uploads, prepared.uploads);
    EXPECT_EQ(renderer->pictureStats().arraysMade, prepared.arraysMade);
    ExpectEveryBlockShowsItsPicture();
    for (const auto& picture : grid.pictures) EXPECT_FALSE(picture->HasDecodedPixels()) << picture->GetPath();
}

// A later board with more pictures grows the array: the layers already there move over inside
// the driver (their pictures have no decoded copies to upload again) and still show.
TEST_F(RenderGLBoard, AGrownArrayKeepsThePicturesUploadedBefore) {
    GameObject* board = GameObject::Create("Board");
    MakeGrid(board);
    std::vector<std::shared_ptr<Material>> first, second;
    for (int i = 0; i < ColourGrid::COUNT; ++i)
        (i < 40 ? first : second).push_back(grid.blocks[size_t(i)]->sharedMaterial());
    for (int i = 40; i < ColourGrid::COUNT; ++i) grid.blocks[size_t(i)]->gameObject()->SetActive(false);
    // Before GL is up the pictures wait for the first frame.
    renderer->PrepareBlockPictures(first);
    EXPECT_EQ(renderer->pictureStats().uploads, 0);
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(renderer->pictureStats().uploads, 40);
    EXPECT_EQ(renderer->pictureStats().arraysMade, 1);
    for (int i = 40; i < ColourGrid::COUNT; ++i) grid.blocks[size_t(i)]->gameObject()->SetActive(true);
    renderer->PrepareBlockPictures(second);
    EXPECT_EQ(renderer->pictureStats().uploads, ColourGrid::COUNT) << "only the new pictures are uploaded";
    EXPECT_EQ(renderer->pictureStats().arraysMade, 2);
    ExpectEveryBlockShowsItsPicture();
}

TEST(BlockPictureLayers, APictureDrawnSmallGoesIntoLayersHalvedDownToItsDrawnSize) {
    struct Case {
        glm::ivec2 picture;
        float drawn;
        glm::ivec2 layer;
    };
    const Case cases[] = {
        {{128, 128}, 200.0f, {128, 128}},  // drawn larger than it is: never more than its own size
        {{128, 128}, 65.0f, {128, 128}},   // half would be sampled below its size
        {{128, 128}, 64.0f, {64, 64}},
        {{128, 128}, 40.0f, {64, 64}},
        {{128, 128}, 0.5f, {1, 1}},
        {{96, 128}, 30.0f, {24, 32}},  // the larger side decides; the shape is kept
        {{2, 64}, 4.0f, {1, 32}},      // no side goes below one texel
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlockPictureArrays::LayerSizeFor(c.picture, c.drawn), c.layer)
            << c.picture.x << " x " << c.picture.y << " drawn at " << c.drawn;
}

// Pictures drawn far below their own size keep, once the board has been seen a while, only the
// mip levels they are sampled from: copied down inside the driver, nothing decoded. Blocks drawn
// larger than the layers hold (here the camera comes closer) bring the layers back up from the
// pictures' files; a new board starts at the size the last one settled at, nothing decoded again.
TEST_F(RenderGLBoard, LayersFitTheSizeTheBoardIsDrawnAt) {
    engine->Step(1.0f / 60.0f);
    GameObject* board = GameObject::Create("Board");
    MakeGrid(board, 64);
    renderer->PrepareBlockPictures(*board);
    EXPECT_EQ(renderer->pictureStats().layerSide, 64);
    for (int frame = 0; frame < BlockPictureArrays::SETTLE_FRAMES; ++frame) engine->Step(1.0f / 60.0f);
    const PictureArrayStats settled = renderer->pictureStats();
    EXPECT_LT(settled.layerSide, 64) << "the blocks are drawn at a fraction of 64 pixels";
    EXPECT_EQ(settled.uploads, ColourGrid::COUNT);
    EXPECT_EQ(settled.layers, ColourGrid::COUNT);
    ExpectEveryBlockShowsItsPicture();
    for (const auto& picture : grid.pictures) EXPECT_FALSE(picture->HasDecodedPixels()) << picture->GetPath();

    ExpectFullSizeWhenSeenCloser();
    for (const auto& picture : grid.pictures) EXPECT_FALSE(picture->HasDecodedPixels()) << picture->GetPath();

    // The same board built again is seen afresh and settles small again; building it keeps the
    // layers as they are, so no picture is decoded or sent again.
    renderer->PrepareBlockPictures(*board);
    for (int frame = 0; frame < BlockPictureArrays::SETTLE_FRAMES; ++frame) engine->Step(1.0f / 60.0f);
    const PictureArrayStats before = renderer->pictureStats();
    EXPECT_EQ(before.layerSide, settled.layerSide);
    renderer->PrepareBlockPictures(*board);
    EXPECT_EQ(renderer->pictureStats().layerSide, settled.layerSide);
    EXPECT_EQ(renderer->pictureStats().uploads, before.uploads);
    for (const auto& picture : grid.pictures) EXPECT_FALSE(picture->HasDecodedPixels()) << picture->GetPath();
    engine->Step(1.0f / 60.0f);
    ExpectEveryBlockShowsItsPicture();
    // Seen from closer, the rebuilt board brings its layers up to full size by its next frame.
    camera->transform()->SetPosition({0, 0, -0.8f});
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(renderer->pictureStats().layerSide, 64);
    camera->transform()->SetPosition({0, 0, -3});
    engine->Step(1.0f / 60.0f);
    ExpectEveryBlockShowsItsPicture();
}

// A board that tells the side its blocks will be drawn at has its layers made at that size from
// the start, before or after GL is up: every block shows its picture at once, nothing is sent
// again when the board settles, and a closer look still brings the layers up to full size.
TEST_F(RenderGLBoard, ABoardStartsAtTheSizeItIsDrawnAtAndGrowsWhenSeenCloser) {
    for (const bool glFirst : {true, false}) {
        SCOPED_TRACE(glFirst ? "prepared with GL up" : "prepared before the first frame");
        if (!glFirst) {
            grid = {};
            engine.reset();
            SetUp();
        }
        if (glFirst) engine->Step(1.0f / 60.0f);
        GameObject* board = GameObject::Create("Board");
        MakeGrid(board, 64);
        // The nearest block's width on screen bounds what any block of the grid is drawn at.
        float drawn = 0.0f;
        for (const glm::vec3& c : grid.centres) {
            const glm::vec3 a = camera->WorldToScreenPoint(c - glm::vec3(0.15f, 0, 0));
            const glm::vec3 b = camera->WorldToScreenPoint(c + glm::vec3(0.15f, 0, 0));
            drawn = std::max(drawn, glm::length(glm::vec2(b) - glm::vec2(a)));
        }
        const int side = BlockPictureArrays::LayerSizeFor({64, 64}, drawn).x;
        ASSERT_LT(side, 64) << "the grid is drawn far below its pictures' size";
        renderer->PrepareBlockPictures(*board, drawn);
        engine->Step(1.0f / 60.0f);
        const PictureArrayStats first = renderer->pictureStats();
        EXPECT_EQ(first.layerSide, side);
        EXPECT_EQ(first.uploads, ColourGrid::COUNT);
        EXPECT_EQ(first.arraysMade, 1) << "made once at its size, not made large and fitted after";
        ExpectEveryBlockShowsItsPicture();
        for (const auto& picture : grid.pictures) EXPECT_FALSE(picture->HasDecodedPixels()) << picture->GetPath();

        for (int frame = 0; frame < BlockPictureArrays::SETTLE_FRAMES; ++frame) engine->Step(1.0f / 60.0f);
        EXPECT_EQ(renderer->pictureStats().layerSide, side) << "settled where it started";
        EXPECT_EQ(renderer->pictureStats().arraysMade, first.arraysMade);

        ExpectFullSizeWhenSeenCloser();
    }
}

// The picture array is made for the pictures of the first frame, then has to grow when a later
// frame brings more: every block must still show its own picture, those uploaded before the
// growth too.
TEST_F(RenderGL, PicturesKeepTheirLayerWhenTheArrayGrows) {
    constexpr int SIDE = 8, FIRST = 40, COUNT = 64;
    std::vector<glm::u8vec4> colours;
    std::vector<glm::vec3> centres;
    auto add = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            colours.push_back({std::uint8_t(16 + 32 * (i % SIDE)), std::uint8_t(16 + 32 * (i / SIDE)), 128, 255});
            const glm::vec3 at(-1.4f + 0.4f * float(i % SIDE), -1.4f + 0.4f * float(i / SIDE), 0.0f);
            MeshRenderer* block = Block(at, Solid(colours[i]));
            block->transform()->SetLocalScale(glm::vec3(0.3f));
            // No highlight: it would add the same amount to every channel and blur the colour code.
            block->sharedMaterial()->SetFloat("_SpecularScale", 0.0f);
            centres.push_back(at + glm::vec3(0.0f, 0.0f, -0.15f));
        }
    };
    add(0, FIRST);
    engine->Step(1.0f / 60.0f);
    add(FIRST, COUNT);
    engine->Step(1.0f / 60.0f);
    Capture();
    for (int i = 0; i < COUNT; ++i) {
        // The face is lit, which scales all three channels alike: red and green against blue
        // give back the block's column and row.
        const glm::vec3 seen = At(centres[i]);
        ASSERT_GT(seen.b, 0.1f) << "block " << i;
        const int column = int(std::lround((seen.r / seen.b * 128.0f - 16.0f) / 32.0f));
        const int row = int(std::lround((seen.g / seen.b * 128.0f - 16.0f) / 32.0f));
        EXPECT_EQ(row * SIDE + column, i) << "block " << i;
    }
}

TEST_F(RenderGL, SelectedBlockGlowsGreenAtItsEdgesAndHintTintsRed) {
    MeshRenderer* plain = Block({-0.8f, 0, 0}, Quadrants(true));
    MeshRenderer* selected = Block({0.8f, 0, 0}, Quadrants(true));
    auto glow = selected->material()->Clone();
    glow->SetColor("_FresenlColor", glm::vec4(35, 222, 36, 255) / 255.0f);
    glow->SetFloat("_RimIntensity", 1.0f);
    glow->SetFloat("_RimPower", 1.0f);
    glow->SetFloat("_RimScale", 0.6f);
    selected->SetMaterial(glow);
    engine->Step(1.0f / 60.0f);
    Capture();
    // The picture is transparent: the ivory body shows on the face.
    const glm::vec3 body = At({-0.8f, 0.0f, -0.5f});
    EXPECT_GT(body.r, 0.6f);
    EXPECT_GT(body.g, 0.6f);
    EXPECT_GT(body.b, 0.45f);
    // On the rounded edge, towards the silhouette.
    const float plainEdge = Greenness({-0.8f - 0.47f, 0, -0.47f}, 1);
    const float selectedEdge = Greenness({0.8f + 0.47f, 0, -0.47f}, 1);
    EXPECT_GT(selectedEdge, plainEdge + 0.08f) << "plain " << plainEdge << ", selected " << selectedEdge;
    EXPECT_EQ(renderer->stats().drawCalls, 1) << "both blocks go out in one instanced draw";
    EXPECT_EQ(renderer->stats().instances, 2);

    plain->material()->SetColor(glm::vec4(140, 34, 23, 255) / 255.0f);
    engine->Step(1.0f / 60.0f);
    Capture();
    const glm::vec3 tinted = At({-0.8f, 0.0f, -0.5f});
    EXPECT_GT(tinted.r, 2.0f * tinted.g);
    EXPECT_GT(tinted.r, 2.0f * tinted.b);
}

TEST_F(RenderGL, BackgroundCoversTheViewAndBlendedThingsShowIt) {
    renderer->SetBackground(Solid({255, 0, 255, 255}, 16, 64));
    MeshRenderer* ghost = Block({0, 0, 0}, Solid({0, 255, 0, 255}));
    ghost->material()->SetColor({1, 1, 1, 0.5f});
    GameObject* object = GameObject::Create("Sprite");
    object->transform()->SetPosition({0, -1.0f, -1.0f});
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Sprite::Create(Solid({0, 0, 255, 255}, 32, 32), {0, 0, 32, 32}, glm::vec2(0.5f),
                                     glm::vec4(0.0f), "blue", 100.0f));
    engine->Step(1.0f / 60.0f);
    Capture();
    const glm::vec3 corner = Pixel(1, height - 2);
    EXPECT_GT(corner.r, 0.95f);
    EXPECT_LT(corner.g, 0.05f);
    EXPECT_GT(corner.b, 0.95f);
    // Half the green block over magenta.
    const glm::vec3 mixed = At({0.0f, 0.3f, -0.5f});
    EXPECT_GT(mixed.g, 0.25f);
    EXPECT_GT(mixed.r, 0.25f);
    // The sprite, 0.32 units wide, in front of everything.
    const glm::vec3 blue = At({0.0f, -1.0f, -1.0f});
    EXPECT_GT(blue.b, 0.9f);
    EXPECT_LT(blue.r, 0.1f);
    EXPECT_LT(blue.g, 0.1f);
}

// The hall's background lives on in the resources while a level shows its own: only the one
// on screen keeps a copy on the GPU, the one before comes back up when it is shown again, and
// a picture drawn both as a background and on a mesh is one texture kept for the mesh.
TEST_F(RenderGL, OnlyTheBackgroundOnScreenKeepsItsTexture) {
    engine->Step(1.0f / 60.0f);
    ASSERT_TRUE(renderer->HasGL());
    TextureCache cache;
    const auto hall = Solid({255, 0, 0, 255}, 16, 64), level = Solid({0, 255, 0, 255}, 32, 64);
    GlTextureOptions options;
    options.mipmaps = false;
    EXPECT_EQ(cache.GetBackground(hall, options).width(), 16);
    EXPECT_EQ(cache.GetBackground(level, options).width(), 32);
    EXPECT_EQ(cache.size(), 1) << "the hall's copy went with it";
    EXPECT_EQ(cache.GetBackground(hall, options).width(), 16) << "back up when shown again";
    EXPECT_EQ(cache.size(), 1);

    const auto shared = Solid({0, 0, 255, 255}, 8, 8);
    const GlTexture* onMesh = &cache.Get(shared);
    EXPECT_EQ(&cache.GetBackground(shared, options), onMesh) << "one texture for both routes";
    EXPECT_EQ(cache.size(), 1);
    cache.GetBackground(level, options);
    EXPECT_EQ(cache.size(), 2) << "the mesh still draws with it";
    EXPECT_EQ(&cache.Get(shared), onMesh);

    // Through the renderer: switched and switched back, each shows.
    for (const auto& [picture, red] : {std::pair{hall, true}, std::pair{level, false}, std::pair{hall, true}}) {
        renderer->SetBackground(picture);
        renderer->SetBackgroundTint(glm::vec4(1.0f));
        engine->Step(1.0f / 60.0f);
        Capture();
        const glm::vec3 middle = Pixel(SIZE / 2, SIZE / 2);
        EXPECT_NEAR(middle.r, red ? 1.0f : 0.0f, 0.05f);
        EXPECT_NEAR(middle.g, red ? 0.0f : 1.0f, 0.05f);
    }
}

TEST_F(RenderGL, PlainMeshesDrawWithTheShaderTheirMaterialNames) {
    struct Case {
        const char* shader;
        float x;
    };
    const Case cases[] = {{"Unlit/Color", -1.2f}, {"Unlit/Texture", 0.0f}, {"Standard", 1.2f}};
    for (const Case& c : cases) {
        GameObject* object = GameObject::Create(c.shader);
        object->transform()->SetPosition({c.x, 0, 0});
        object->transform()->SetLocalScale(glm::vec3(0.8f));
        object->AddComponent<MeshFilter>()->SetSharedMesh(BuiltinMeshes::Quad());
        auto material = std::make_shared<Material>("", c.shader);
        material->SetColor({1.0f, 0.5f, 0.25f, 1.0f});
        material->SetMainTexture(Solid({0, 255, 255, 255}));
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    engine->Step(1.0f / 60.0f);
    Capture();
    const glm::vec3 color = At({-1.2f, 0, 0}), texture = At({0, 0, 0}), lit = At({1.2f, 0, 0});
    EXPECT_NEAR(color.r, 1.0f, 0.01f);
    EXPECT_NEAR(color.g, 0.5f, 0.01f);
    EXPECT_NEAR(color.b, 0.25f, 0.01f);
    EXPECT_NEAR(texture.r, 0.0f, 0.01f) << "texture times colour";
    EXPECT_NEAR(texture.g, 0.5f, 0.01f);
    EXPECT_NEAR(texture.b, 0.25f, 0.01f);
    EXPECT_LT(lit.r, 0.05f);
    EXPECT_GT(lit.g, 0.2f) << "lit, so neither black nor the plain colour";
    EXPECT_GT(lit.g, lit.b);
    EXPECT_EQ(renderer->stats().drawCalls, 3);
}

TEST_F(RenderGL, OverlaysRunInOrderAndCaptureRowsRunTopDown) {
    std::vector<int> calls;
    int seenWidth = 0, seenHeight = 0;
    renderer->AddOverlay(20, [&](int, int) { calls.push_back(20); });
    const int removed = renderer->AddOverlay(5, [&](int, int) { calls.push_back(99); });
    renderer->AddOverlay(10, [&](int w, int h) {
        calls.push_back(10);
        seenWidth = w;
        seenHeight = h;
        // Paint the top half of the drawable red.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, h / 2, w, h - h / 2);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    renderer->RemoveOverlay(removed);
    const testsupport::TempDir dir;
    const std::filesystem::path file = dir.Path() / "capture.png";
    bool ok = false;
    renderer->RequestCapture(file, [&](bool result) { ok = result; });
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<int>{10, 20}));
    EXPECT_EQ(seenWidth, Screen::width());
    EXPECT_EQ(seenHeight, Screen::height());
    ASSERT_TRUE(ok);
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto png = Texture::Decode("capture", bytes.data(), bytes.size());
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(png->width(), Screen::width());
    ASSERT_EQ(png->height(), Screen::height());
    const auto& p = png->pixels();
    EXPECT_EQ(p[0], 255) << "the first row of the file is the top of the frame";
    EXPECT_EQ(p[1], 0);
    const size_t last = (size_t(png->height()) - 1) * size_t(png->width()) * 4;
    EXPECT_NEAR(p[last], CLEAR.r * 255, 2);
    EXPECT_NEAR(p[last + 2], CLEAR.b * 255, 2);
}

TEST_F(RenderGL, OverlaysMayRemoveThemselvesAndAddOthersWhileRunning) {
    std::vector<std::string> calls;
    int self = 0;
    self = renderer->AddOverlay(0, [&](int, int) {
        calls.push_back("once");
        renderer->RemoveOverlay(self);
        renderer->AddOverlay(-1, [&](int, int) { calls.push_back("added"); });
    });
    renderer->AddOverlay(1, [&](int, int) { calls.push_back("steady"); });
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "steady"}));
    calls.clear();
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"added", "steady"}));
}

}  // namespace
}  // namespace engine
