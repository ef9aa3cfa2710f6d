/*
 * Checks how a wanted window size is shrunk to the display. Fit takes the title bar allowance off
 * the usable height, then picks the largest whole multiple of the reduced proportions that fits,
 * never above the wanted size.
 */
#include <gtest/gtest.h>

#include "engine/platform/WindowFit.h"

using namespace engine;

TEST(WindowFitTest, TheDefaultWindowIsTheLargestNineBySixteenTheDisplayHolds) {
    struct Case {
        const char* display;
        glm::ivec2 wanted;
        glm::ivec2 usable;
        glm::ivec2 expected;
    };
    // 540x960 reduces to steps of 9x16, and the default allowance is 48. A usable height of 1007
    // leaves 959, which holds 59 whole steps: 531x944.
    const Case cases[] = {
        {"full HD: the whole default", {540, 960}, {1920, 1050}, {540, 960}},
        {"exactly room for it and a title bar", {540, 960}, {1920, 1008}, {540, 960}},
        {"one point short: one step smaller", {540, 960}, {1920, 1007}, {531, 944}},
        {"1366x768 laptop under a 27-point panel", {540, 960}, {1366, 741}, {387, 688}},
        {"1280x800 without panels", {540, 960}, {1280, 800}, {423, 752}},
        {"narrow and tall: the width limits", {540, 960}, {400, 2000}, {396, 704}},
        {"a tiny display still gets a playable window", {540, 960}, {100, 100}, {90, 160}},
        {"usable area unknown", {540, 960}, {0, 0}, {540, 960}},
        {"a landscape shape keeps its own proportions", {1280, 720}, {1366, 741}, {1232, 693}},
    };
    for (const Case& c : cases) {
        const glm::ivec2 got = WindowFit::Fit(c.wanted, c.usable);
        EXPECT_EQ(got, c.expected) << c.display << ": got " << got.x << "x" << got.y;
        // Cross-multiplying compares the two ratios in whole numbers, so no rounding can hide a
        // drift.
        EXPECT_EQ(got.x * c.wanted.y, got.y * c.wanted.x) << c.display << ": proportions kept";
        EXPECT_LE(got.x, c.wanted.x) << c.display << ": never larger than wanted";
    }
}

TEST(WindowFitTest, TheTitleBarAllowanceComesOffTheHeight) {
    EXPECT_EQ(WindowFit::Fit({540, 960}, {1920, 1000}, 0), glm::ivec2(540, 960));
    // 1000 less 100 leaves 900, room for 56 steps of 16: 504x896.
    EXPECT_EQ(WindowFit::Fit({540, 960}, {1920, 1000}, 100), glm::ivec2(504, 896));
}
