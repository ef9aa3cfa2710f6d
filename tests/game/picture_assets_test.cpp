#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/res/Material.h"
#include "engine/res/Resources.h"
#include "engine/res/Sprite.h"
#include "engine/res/SpriteAtlas.h"
#include "engine/res/Texture.h"
#include "engine/ui/SpriteLookup.h"
#include "framework/messaging/Singleton.h"
#include "game/core/BGImageController.h"
#include "game/core/DataPathConstant.h"
#include "game/progress/DataManager.h"
#include "game/screens/BarrierOptionItemView.h"

namespace game {
namespace {

constexpr int PICTURES = 90;

// The shipped pictures read through the engine's store, as the board, the editor and the
// screens read them.
class PictureAssetsTest : public ::testing::Test {
protected:
    void SetUp() override { Store().SetRoot(CUBEPAIRS_ASSET_DIR); }
    void TearDown() override { Vudura::SingletonRegistry::ResetAllForTesting(); }

    engine::Resources& Store() { return m_engine.GetService<engine::Resources>(); }

    std::shared_ptr<engine::Texture> Picture(int number) {
        auto material = Store().Load<engine::Material>(DataPathConstant::MATERIAL_PATH + std::to_string(number));
        return material ? material->mainTexture() : nullptr;
    }

private:
    engine::Engine m_engine;
};

// Mean colour (0..1) of each cell of an n x n grid over the picture.
std::vector<float> CellColours(const engine::Texture& picture, int n) {
    std::vector<float> cells(size_t(n * n * 3), 0.0f);
    const int w = picture.width(), h = picture.height();
    const std::vector<std::uint8_t>& px = picture.pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t cell = size_t((y * n / h) * n + (x * n / w)) * 3;
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
            for (int c = 0; c < 3; ++c) cells[cell + size_t(c)] += px[i + size_t(c)];
        }
    const float perCell = float(w / n) * float(h / n) * 255.0f;
    for (float& v : cells) v /= perCell;
    return cells;
}

float MeanCellDistance(const std::vector<float>& a, const std::vector<float>& b) {
    float total = 0.0f;
    for (size_t i = 0; i < a.size(); i += 3)
        total += std::sqrt((a[i] - b[i]) * (a[i] - b[i]) + (a[i + 1] - b[i + 1]) * (a[i + 1] - b[i + 1]) +
                           (a[i + 2] - b[i + 2]) * (a[i + 2] - b[i + 2]));
    return total / float(a.size() / 3);
}

TEST_F(PictureAssetsTest, EveryMaterialShowsASquarePictureAndStartsWithoutGlow) {
    glm::ivec2 size{0};
    for (int n = 1; n <= PICTURES; ++n) {
        SCOPED_TRACE(n);
        auto material = Store().Load<engine::Material>(DataPathConstant::MATERIAL_PATH + std::to_string(n));
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->shader(), "Block");
        const auto& picture = material->mainTexture();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), picture->height());
        // The renderer keeps one texture array per picture size: one size draws the whole
        // board from one array.
        if (n == 1) size = {picture->width(), picture->height()};
        EXPECT_EQ(glm::ivec2(picture->width(), picture->height()), size);
        // The rim light is what marks the selected block; a material that starts with it on
        // would look selected from the start.
        EXPECT_EQ(material->GetFloat("_RimIntensity", -1.0f), 0.0f);
        EXPECT_TRUE(material->HasColor("_FresenlColor"));
    }
}

// Cell by cell colour difference, over a grid coarse enough to stand for a glance at a small
// cube: a copy or a near copy (a material pointing at another's picture, a picture left as a
// placeholder) scores near 0; the closest distinct pair of the set scores above 0.12.
TEST_F(PictureAssetsTest, NoTwoPicturesLookAlike) {
    constexpr int GRID = 16;
    constexpr float FLOOR = 0.08f;
    std::vector<std::vector<float>> cells;
    for (int n = 1; n <= PICTURES; ++n) {
        auto picture = Picture(n);
        ASSERT_NE(picture, nullptr) << n;
        cells.push_back(CellColours(*picture, GRID));
    }
    for (int a = 0; a < PICTURES; ++a)
        for (int b = a + 1; b < PICTURES; ++b)
            EXPECT_GT(MeanCellDistance(cells[size_t(a)], cells[size_t(b)]), FLOOR)
                << "pictures " << a + 1 << " and " << b + 1 << " look alike";
}

// The editor deals pictures by atlas sprite ("prop_" + number within the set), the game by
// material; for every code both must show the same picture.
TEST_F(PictureAssetsTest, EachEditorAtlasShowsItsSetsPicturesAtHalfSize) {
    struct SetCase {
        const char* atlas;
        int firstMaterial;
        int count;
    };
    const SetCase kSets[] = {
        {"Atlas/prop_Editor", 1, 90},
        {"Atlas/prop_Editor1", 31, 60},
        {"Atlas/prop_Editor2", 61, 30},
    };
    for (const SetCase& set : kSets) {
        SCOPED_TRACE(set.atlas);
        auto atlas = Store().Load<engine::SpriteAtlas>(set.atlas);
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->spriteCount(), set.count);
        EXPECT_EQ(atlas->GetSprite("prop_" + std::to_string(set.count + 1)), nullptr);
        for (int k = 1; k <= set.count; ++k) {
            SCOPED_TRACE(k);
            auto sprite = atlas->GetSprite("prop_" + std::to_string(k));
            ASSERT_NE(sprite, nullptr);
            auto picture = Picture(set.firstMaterial + k - 1);
            ASSERT_NE(picture, nullptr);
            const glm::ivec4 rect(sprite->rect());
            ASSERT_EQ(rect.z * 2, picture->width());
            ASSERT_EQ(rect.w * 2, picture->height());
            const auto& sheet = sprite->texture()->pixels();
            const auto& full = picture->pixels();
            const size_t sheetWidth = size_t(sprite->texture()->width()), fullWidth = size_t(picture->width());
            int worst = 0;
            for (int y = 0; y < rect.w; ++y)
                for (int x = 0; x < rect.z; ++x)
                    for (int c = 0; c < 4; ++c) {
                        auto at = [&](int fx, int fy) { return int(full[(size_t(fy) * fullWidth + size_t(fx)) * 4 + size_t(c)]); };
                        const int mean = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                                          at(2 * x + 1, 2 * y + 1) + 2) / 4;
                        const int shown = sheet[(size_t(rect.y + y) * sheetWidth + size_t(rect.x + x)) * 4 + size_t(c)];
                        worst = std::max(worst, std::abs(shown - mean));
                    }
            EXPECT_LE(worst, 1) << "the sprite is not material " << set.firstMaterial + k - 1 << "'s picture";
        }
    }
}

TEST_F(PictureAssetsTest, EveryBackgroundTheLevelsNameShipsInPortrait) {
    DataManager::Ins().LoadAll();
    ASSERT_NE(DataManager::Ins().p_chapter, nullptr);
    std::set<int> numbers{0};  // the hall's
    for (const auto& [id, row] : DataManager::Ins().p_chapter->Dict) numbers.insert(row.Bg);
    for (int n : numbers) {
        SCOPED_TRACE(n);
        auto sprite = Store().Load<engine::Sprite>(BGImageController::SpritePath(n));
        ASSERT_NE(sprite, nullptr);
        // The renderer cuts a background to cover the window; a portrait phone screen keeps
        // all of a portrait picture's width.
        EXPECT_GT(sprite->texture()->height(), sprite->texture()->width());
    }
}

// A sprite path that names nothing leaves a plain white rectangle on screen and only a log
// line behind, so every path a template or the screens' code names is loaded here.
TEST_F(PictureAssetsTest, EverySpriteATemplateOrScreenNamesLoads) {
    std::set<std::string> paths{BarrierOptionItemView::STAR_EARNED, BarrierOptionItemView::STAR_MISSING};
    const std::regex sprite("\"sprite\"\\s*:\\s*\"([^\"]+)\"");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CUBEPAIRS_ASSET_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".prefab" && extension != ".scene") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string content = text.str();
        for (auto it = std::sregex_iterator(content.begin(), content.end(), sprite); it != std::sregex_iterator(); ++it)
            paths.insert((*it)[1].str());
    }
    EXPECT_GT(paths.size(), 20u) << "the templates were not found";
    for (const std::string& path : paths) EXPECT_NE(engine::SpriteLookup::Load(path), nullptr) << path;
}

}  // namespace
}  // namespace game
