#include "engine/res/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/AudioClip.h"
#include "engine/res/Material.h"
#include "engine/res/Sprite.h"
#include "engine/res/SpriteAtlas.h"
#include "engine/res/Template.h"
#include "engine/res/TextAsset.h"
#include "engine/res/Texture.h"

using namespace engine;

namespace {

const std::string FIXTURES = std::string(CUBEPAIRS_TEST_DIR) + "/engine/fixtures";

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { store.SetRoot(FIXTURES); }
    Engine engine;
    Resources& store = engine.GetService<Resources>();
};

}  // namespace

TEST_F(ResourcesTest, TextBytesAndJsonResolveTheirExtensions) {
    // Notes has a .txt and a .json: text prefers .txt, JSON prefers .json.
    ASSERT_TRUE(store.Load<TextAsset>("Config/Notes"));
    EXPECT_EQ(store.Load<TextAsset>("Config/Notes")->text(), "from txt\n");
    ASSERT_TRUE(store.LoadJson("Config/Notes"));
    EXPECT_EQ((*store.LoadJson("Config/Notes"))["from"], "json");

    auto bytes = store.LoadBytes("Data/Table");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0x00, 0x01, 0xff, 0xfe}));
    auto odd = store.Load<TextAsset>("Data/Odd");
    ASSERT_TRUE(odd) << "a text asset may have any extension";
    EXPECT_EQ(odd->text(), "odd: true\n");
    EXPECT_EQ(odd->GetName(), "Odd");

    auto shape = store.LoadJson("Config/Shape");
    ASSERT_TRUE(shape);
    EXPECT_EQ((*shape)[0]["name"], "first");

    ScopedLogCapture log;
    EXPECT_FALSE(store.LoadJson("Data/Odd")) << "YAML is not JSON";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not valid JSON"));
}

TEST_F(ResourcesTest, CachesPerTypeAndPathUntilUnused) {
    auto mat = store.Load<Material>("Material/imageMat 1");
    ASSERT_TRUE(mat);
    EXPECT_EQ(store.Load<Material>("Material/imageMat 1"), mat);
    auto asText = store.Load<TextAsset>("Config/Shape");
    auto asJson = store.LoadJson("Config/Shape");
    ASSERT_TRUE(asText && asJson) << "the same file read as another type is another asset";
    EXPECT_EQ((*asJson)[0]["id"], 1);
    asJson.reset();

    std::weak_ptr<Texture> texture = mat->mainTexture();
    asText.reset();
    store.UnloadUnusedAssets();
    EXPECT_EQ(store.Load<Material>("Material/imageMat 1"), mat) << "a held asset stays cached";
    EXPECT_FALSE(texture.expired()) << "the material still uses its texture";

    mat.reset();
    store.UnloadUnusedAssets();
    EXPECT_TRUE(texture.expired()) << "the texture goes once its material has gone";
    EXPECT_EQ(store.CachedCount(), 0u);

    auto before = store.Load<TextAsset>("Config/Shape");
    store.SetRoot(FIXTURES);
    EXPECT_NE(store.Load<TextAsset>("Config/Shape"), before) << "a new root starts an empty cache";
}

TEST_F(ResourcesTest, MissingPathsLogTheirPathAndType) {
    struct Case {
        std::string fragment;
        bool loaded;
    };
    ScopedLogCapture log;
    const Case cases[] = {
        {"no Texture at \"Pictures/none\"", store.Load<Texture>("Pictures/none") != nullptr},
        {"no Sprite at \"Config/Shape\"", store.Load<Sprite>("Config/Shape") != nullptr},
        {"no Material at \"Material/imageMat 2\"", store.Load<Material>("Material/imageMat 2") != nullptr},
        {"no Template at \"Prefabs/GameHallView\"", store.Load<Template>("Prefabs/GameHallView") != nullptr},
        {"no AudioClip at \"Audio/none\"", store.Load<AudioClip>("Audio/none") != nullptr},
        {"no TextAsset at \"Config\"", store.Load<TextAsset>("Config") != nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.loaded) << c.fragment;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.fragment)) << c.fragment;
    }
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRoot) {
    // "../resources_test" would find this very test file (any extension serves a text asset).
    const std::string paths[] = {"../resources_test", "Config/../../resources_test", "..\\resources_test",
                                 "/etc/hostname",     FIXTURES + "/Config/Shape",    ""};
    for (const std::string& path : paths) {
        ScopedLogCapture log;
        EXPECT_FALSE(store.Load<TextAsset>(path)) << path;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refusing path \"" + path + "\"")) << path;
    }
    EXPECT_TRUE(store.Load<TextAsset>("Config/./Shape")) << "a harmless path still loads";
}

TEST_F(ResourcesTest, DecodesPicturesToRgba) {
    auto png = store.Load<Texture>("Pictures/rgba");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 4);
    EXPECT_EQ(png->height(), 2);
    ASSERT_EQ(png->pixels().size(), 4u * 2 * 4);
    // Top row first: red, green, blue, half-transparent white; the last pixel is clear.
    EXPECT_EQ(std::vector<std::uint8_t>(png->pixels().begin(), png->pixels().begin() + 4),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(png->pixels()[3 * 4 + 3], 128);
    EXPECT_EQ(std::vector<std::uint8_t>(png->pixels().begin() + 4 * 4, png->pixels().begin() + 5 * 4),
              (std::vector<std::uint8_t>{10, 20, 30, 255}));

    auto jpg = store.Load<Texture>("Pictures/photo");
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->width(), 8);
    EXPECT_EQ(jpg->sourceChannels(), 3);
    EXPECT_NEAR(jpg->pixels()[0], 200, 3);
    EXPECT_EQ(jpg->pixels()[3], 255) << "a picture without alpha is opaque";

    auto grey = store.Load<Texture>("Pictures/grey");
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->sourceChannels(), 1);
    EXPECT_EQ(grey->pixels().size(), 3u * 5 * 4);
    EXPECT_EQ(grey->pixels()[2], 77);

    ScopedLogCapture log;
    EXPECT_FALSE(store.Load<Texture>("Pictures/broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Pictures/broken: cannot decode"));
    EXPECT_FALSE(Texture::Create("made", 2, 2, std::vector<std::uint8_t>(15)));
}

// Pixels are decoded when first asked for: a file whose header is sound but whose image data is
// damaged loads with its size, then gives no pixels, says so once, and stays that way.
TEST_F(ResourcesTest, APictureDamagedPastItsHeaderHasNoPixels) {
    std::ifstream in(FIXTURES + "/Pictures/rgba.png", std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 60u);
    // Past the 8-byte signature and the 25-byte header chunk: the compressed image data.
    for (size_t i = 41; i < bytes.size() - 12; ++i) bytes[i] ^= 0x5A;
    auto damaged = Texture::Decode("Pictures/damaged", bytes.data(), bytes.size());
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->width(), 4);
    EXPECT_EQ(damaged->height(), 2);
    ScopedLogCapture log;
    EXPECT_TRUE(damaged->pixels().empty());
    EXPECT_TRUE(damaged->pixels().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Pictures/damaged: cannot decode"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(ResourcesTest, SpritesFromPicturesAndSidecars) {
    auto plain = store.Load<Sprite>("Pictures/rgba");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->rect(), glm::vec4(0, 0, 4, 2));
    EXPECT_EQ(plain->pivot(), glm::vec2(0.5f));
    EXPECT_EQ(plain->border(), glm::vec4(0));
    EXPECT_EQ(plain->texture(), store.Load<Texture>("Pictures/rgba")) << "sprite and texture share the picture";

    auto panel = store.Load<Sprite>("Pictures/panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetName(), "panel");
    EXPECT_EQ(panel->GetPath(), "Pictures/panel");
    EXPECT_EQ(panel->pivot(), glm::vec2(0, 1));
    EXPECT_EQ(panel->border(), glm::vec4(4));
    EXPECT_EQ(panel->pixelsPerUnit(), 50.0f);

    ScopedLogCapture log;
    auto texture = store.Load<Texture>("Pictures/atlas");
    EXPECT_TRUE(Sprite::Create(texture, {0, 0, 64, 32}));
    EXPECT_FALSE(Sprite::Create(texture, {1, 0, 64, 32})) << "one pixel past the right edge";
    EXPECT_FALSE(Sprite::Create(texture, {0, 0, 10, 10}, glm::vec2(0.5f), {6, 0, 6, 0}))
        << "border wider than the rect";
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(ResourcesTest, AtlasKeepsTheFirstOfEachNameAndSkipsBadRects) {
    ScopedLogCapture log;
    auto atlas = store.Load<SpriteAtlas>("Atlas/hall");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->spriteCount(), 2);
    ASSERT_TRUE(atlas->GetSprite("star"));
    EXPECT_EQ(atlas->GetSprite("star")->rect(), glm::vec4(0, 0, 16, 16));
    EXPECT_EQ(atlas->GetSprite("bar")->border(), glm::vec4(4, 2, 4, 2));
    EXPECT_EQ(atlas->GetSprite("bar")->texture(), atlas->texture());
    EXPECT_EQ(atlas->GetSprite("outside"), nullptr);
    EXPECT_EQ(atlas->GetSprite("nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"star\" is listed twice"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sprite outside: rect"));
}

TEST_F(ResourcesTest, MaterialsReadTheirParametersAndCloneApart) {
    ScopedLogCapture log;
    auto mat = store.Load<Material>("Material/imageMat 1");
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat->GetName(), "imageMat 1");
    EXPECT_EQ(mat->shader(), "Unlit/Texture");
    EXPECT_NEAR(mat->color().r, 1.0f, 1e-6);
    EXPECT_NEAR(mat->color().g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(mat->color().a, 64 / 255.0f, 1e-6);
    EXPECT_EQ(mat->mainTexture(), store.Load<Texture>("Pictures/rgba"));
    EXPECT_EQ(mat->GetColor("_TintColor"), glm::vec4(0, 1, 0, 1));
    EXPECT_FALSE(mat->HasColor("_Bad"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "colour \"_Bad\""));
    EXPECT_EQ(mat->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(mat->GetFloat("_Missing", -1.0f), -1.0f);

    auto copy = mat->Clone();
    copy->SetColor(glm::vec4(0, 0, 0, 1));
    copy->SetFloat("_Glossiness", 1.0f);
    copy->SetColor("_TintColor", glm::vec4(1));
    EXPECT_NEAR(mat->color().r, 1.0f, 1e-6) << "changing a copy leaves the shared material alone";
    EXPECT_EQ(mat->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(mat->GetColor("_TintColor"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(copy->mainTexture(), mat->mainTexture());
    EXPECT_EQ(copy->GetName(), "imageMat 1 (Instance)");

    auto noTexture = store.Load<Material>("Material/NoTexture");
    ASSERT_TRUE(noTexture) << "a missing texture does not lose the material";
    EXPECT_EQ(noTexture->mainTexture(), nullptr);
    EXPECT_EQ(noTexture->shader(), "Standard");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "texture \"Pictures/nothing-here\" is missing"));
    EXPECT_FALSE(store.Load<Material>("Material/Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Material/Broken"));
}

TEST_F(ResourcesTest, AudioClipsReadTheirHeaders) {
    struct Case {
        const char* path;
        AudioClip::Format format;
        int channels, frequency;
        std::int64_t samples;
    };
    const Case cases[] = {
        {"Audio/beep", AudioClip::Format::Wav, 1, 8000, 4000},
        // A LIST chunk of odd size sits before the data: the reader must skip it and its pad byte.
        {"Audio/stereo", AudioClip::Format::Wav, 2, 11025, 2205},
        // The header promises 4000 frames; the file holds 1000.
        {"Audio/cut", AudioClip::Format::Wav, 1, 8000, 1000},
        {"Audio/tone", AudioClip::Format::OggVorbis, 2, 22050, 33075},
    };
    for (const Case& c : cases) {
        auto clip = store.Load<AudioClip>(c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_EQ(clip->format(), c.format) << c.path;
        EXPECT_EQ(clip->channels(), c.channels) << c.path;
        EXPECT_EQ(clip->frequency(), c.frequency) << c.path;
        EXPECT_EQ(clip->samples(), c.samples) << c.path;
        EXPECT_NEAR(clip->length(), double(c.samples) / c.frequency, 1e-6) << c.path;
        EXPECT_FALSE(clip->encodedData().empty());
    }
    ScopedLogCapture log;
    EXPECT_FALSE(store.Load<AudioClip>("Audio/notsound"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio/notsound: neither a WAV nor an Ogg"));
    std::vector<std::uint8_t> riffOnly{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_FALSE(AudioClip::Parse("header only", riffOnly));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "header only: no format chunk"));
}
