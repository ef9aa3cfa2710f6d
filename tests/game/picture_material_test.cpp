#include <gtest/gtest.h>

#include "game/core/PictureMaterial.h"

namespace game {
namespace {

TEST(PictureMaterialTest, CodesMapOntoTheSharedTable) {
    struct Case {
        int code;
        int rawIndex;
        int index;
    };
    const Case kCases[] = {
        {5, 4, 4},
        {105, 34, 34},
        {205, 64, 64},
        {131, 60, 60},
        {225, 84, 84},
        {90, 89, 89},
        {160, 89, 89},
        {230, 89, 89},
        {1, 0, 0},
        {101, 30, 30},
        {201, 60, 60},
        // Out-of-table indices fold down by 50: code 170 lands on material 50.
        {170, 99, 49},
        {199, 128, 78},
        // These keep no material.
        {91, 90, 90},
        {0, -1, -1},
        {300, 299, 249},
        {-7, -8, -8},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(PictureMaterial::RawIndex(c.code), c.rawIndex);
        EXPECT_EQ(PictureMaterial::IndexFromCode(c.code), c.index);
        EXPECT_EQ(PictureMaterial::FromCode(c.code), c.index + 1);
        EXPECT_EQ(PictureMaterial::HasMaterial(c.code), c.index >= 0 && c.index < 90);
    }
}

TEST(PictureMaterialTest, ValidCodesAreExactlyTheThreeSetRanges) {
    int valid = 0;
    for (int code = -200; code < 1000; ++code) {
        const int set = code / 100, n = code % 100;
        const bool expected = code >= 0 && ((set == 0 && n >= 1 && n <= 90) || (set == 1 && n >= 1 && n <= 60) ||
                                            (set == 2 && n >= 1 && n <= 30));
        EXPECT_EQ(PictureMaterial::IsValidCode(code), expected) << code;
        if (PictureMaterial::IsValidCode(code)) {
            ++valid;
            // Every valid code reaches a material without folding.
            EXPECT_EQ(PictureMaterial::RawIndex(code), PictureMaterial::IndexFromCode(code)) << code;
            EXPECT_TRUE(PictureMaterial::HasMaterial(code)) << code;
        }
    }
    EXPECT_EQ(valid, 90 + 60 + 30);
}

}  // namespace
}  // namespace game
