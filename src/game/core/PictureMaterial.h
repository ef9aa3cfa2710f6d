#pragma once

namespace game {

// A picture code is set * 100 + n. The three picture sets share one table of 90 materials:
// set 1 starts at material 31 and set 2 at material 61, so a picture of set 1 or 2 matches the
// set-0 picture that lands on the same material.
struct PictureMaterial {
    static constexpr int MATERIAL_COUNT = 90;

    // The code with sets 1 and 2 moved onto the shared table, still 1-based. The tutorial board
    // uses this value directly as a 0-based index.
    static constexpr int FoldSet(int code) {
        if (code >= 100 && code < 200) return code % 100 + 30;
        if (code >= 200 && code < 300) return code % 200 + 60;
        return code;
    }

    // 0-based index before the board's fold of out-of-table indices; the board logs it when it
    // is 91 or more.
    static constexpr int RawIndex(int code) { return FoldSet(code) - 1; }

    // 0-based index into the material table. Indices of 91 and more fold down by 50; what is
    // still outside 0..89 (codes 0, 91, 161, 231, 300 and more, negatives) has no material.
    static constexpr int IndexFromCode(int code) {
        const int index = RawIndex(code);
        return index >= 91 ? index - 50 : index;
    }

    // Material number, 1..90 for every valid code.
    static constexpr int FromCode(int code) { return IndexFromCode(code) + 1; }

    // True for the codes a shape file may hold: set 0 pictures 1..90, set 1 pictures 1..60,
    // set 2 pictures 1..30. Exactly these reach a material without any folding.
    static constexpr bool IsValidCode(int code) {
        if (code < 0) return false;
        const int set = code / 100;
        const int n = code % 100;
        constexpr int PICTURES_IN_SET[] = {90, 60, 30};
        return set <= 2 && n >= 1 && n <= PICTURES_IN_SET[set];
    }

    static constexpr bool HasMaterial(int code) {
        const int index = IndexFromCode(code);
        return index >= 0 && index < MATERIAL_COUNT;
    }
};

}  // namespace game
