#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/gl/GlTexture.h"

namespace {

struct Level {
    int level, width, height;
    std::vector<std::uint8_t> texels;
};

std::vector<Level> Chain(const std::vector<std::uint8_t>& pixels, int width, int height, int channels, int* count) {
    std::vector<Level> levels;
    *count = engine::GlUploadMipChain(pixels.data(), width, height, channels,
                                      [&](int level, int w, int h, const std::uint8_t* texels) {
                                          levels.push_back({level, w, h, std::vector<std::uint8_t>(texels, texels + w * h * channels)});
                                      });
    return levels;
}

// The sizes GL expects of a complete chain: each level halves and rounds down, never below 1.
TEST(MipChainTest, LevelSizesFollowTheGlRule) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {8, 8, {{4, 4}, {2, 2}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        int count = 0;
        const std::vector<Level> levels = Chain(std::vector<std::uint8_t>(size_t(c.width) * c.height, 7), c.width, c.height, 1, &count);
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.width << "x" << c.height;
        EXPECT_EQ(count, int(c.sizes.size()) + 1);
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].level, int(i) + 1);
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            for (std::uint8_t t : levels[i].texels) EXPECT_EQ(t, 7);  // flat stays flat
        }
    }
}

// A fine checker of black and white must average to grey as it shrinks, or a distant picture
// shimmers; colour channels stay apart.
TEST(MipChainTest, DetailAveragesOutPerChannel) {
    constexpr int SIZE = 16;
    std::vector<std::uint8_t> rgba(SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            std::uint8_t* t = &rgba[(y * SIZE + x) * 4];
            const bool white = (x + y) % 2 == 0;
            t[0] = white ? 255 : 0;
            t[1] = 40;
            t[2] = white ? 0 : 200;
            t[3] = 255;
        }
    int count = 0;
    const std::vector<Level> levels = Chain(rgba, SIZE, SIZE, 4, &count);
    ASSERT_EQ(count, 5);
    for (const Level& level : levels)
        for (size_t i = 0; i < level.texels.size(); i += 4) {
            EXPECT_NEAR(level.texels[i + 0], 128, 2) << "level " << level.level;
            EXPECT_EQ(level.texels[i + 1], 40);
            EXPECT_NEAR(level.texels[i + 2], 100, 2);
            EXPECT_EQ(level.texels[i + 3], 255);
        }
}

// Each texel of the next level is the mean of the texels it covers, halves rounded up, taken
// row by row and channel by channel, on both kinds of step: a side halved, or a side of 1 kept.
TEST(MipChainTest, NextLevelIsTheRoundedMeanOfWhatItCovers) {
    struct Case {
        const char* name;
        int width, height, channels;
        std::vector<std::uint8_t> texels, next;
    };
    const Case cases[] = {
        {"a quarter rounds down", 2, 2, 1, {0, 1, 2, 2}, {1}},
        {"a half rounds up", 2, 2, 1, {1, 2, 2, 1}, {2}},
        {"a row halves alone", 4, 1, 1, {10, 11, 200, 100}, {11, 150}},
        {"a column halves alone", 1, 4, 1, {0, 255, 7, 8}, {128, 8}},
        {"channels stay apart", 2, 2, 2, {0, 100, 255, 100, 0, 0, 255, 0}, {128, 50}},
        {"rows are not mixed up", 4, 2, 1, {0, 0, 90, 90, 40, 40, 10, 10}, {20, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int count = 0;
        const std::vector<Level> levels = Chain(c.texels, c.width, c.height, c.channels, &count);
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels[0].texels, c.next);
    }
}

}  // namespace
