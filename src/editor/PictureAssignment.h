#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/CardInfo.h"
#include "editor/DealRandom.h"

namespace editor {

// Turns the blocks placed in the editor into a finished level: picks the pictures, then decides
// which block shows which. From difficulty 6 up the pictures are shuffled over the blocks; below
// it each picture grows from a seed block, every new block at a target distance from the blocks
// already showing it, and higher difficulties aim further out.
//
// The editor controller owns one of these; the builder of the shipped levels uses it the same
// way with fixed seeds.
class PictureAssignment {
public:
    using Cell = std::array<int, 3>;
    // Gives the seed of every generator the deal creates, in the order it creates them.
    using SeedSource = std::function<std::uint32_t()>;

    // Sprites in each picture set's atlas.
    static constexpr std::array<int, 3> SPRITE_COUNTS{90, 60, 30};
    // Difficulty levels the editor offers.
    static constexpr int DIS_LEVEL_COUNT = 8;
    // Levels from this one up deal at random.
    static constexpr int RANDOM_DIS_LEVEL = 6;

    struct Input {
        // The placed blocks' cells as "x_y_z" keys, in placing order.
        std::vector<std::string> cellKeys;
        // Per picture set, the number of pairs of each picture wanted from it.
        std::array<std::vector<int>, 3> pairCounts;
        std::array<int, 3> spriteCounts = SPRITE_COUNTS;
        int iDisLevel = 1;
    std::vector<std::string> m_cellKeys;
    };

    struct Result {
        // Cells in result order, and the picture code each one shows.
        std::vector<Cell> listFinalCardPos;
        std::vector<int> listCardColor;
    };

    // Seeds from the millisecond of the local time, as the editor does: deals are not repeatable.
    static SeedSource ClockSeed();
    // Every generator starts from the same seed: what several generators made within one
    // millisecond get, and what makes a deal repeatable.
    static SeedSource FixedSeed(std::uint32_t seed);

    explicit PictureAssignment(SeedSource seeds = ClockSeed());

    // Chooses the pictures and deals them. Inputs that do not add up (pair counts that do not
    // make exactly one pair per two blocks, a count below 1, a set asked for as many pictures as
    // it has sprites or more, a difficulty outside 1..8, a key that is not three integers) are
    // refused with an error line before anything is dealt.
    std::optional<Result> CreateFinishedProduct(const Input& input);

    // k distinct numbers drawn from 0..n-1: the j-th draw takes the element at
    // uniform(start, n - 1 - j) of what is left, so the last element stays while more than one
    // draw remains in range.
    static std::vector<int> GetRandom(int n, int k, int start, DealRandom& generator);

    // "x_y_z" of a cell, the form the editor keys its blocks by.
    static std::string CellKey(const Cell& cell);

    // Manhattan distance in cells.
    static int Distance(const Cell& a, const Cell& b);

private:
    // A frame of the growth below: FindPos passes and ChangeCardIndex seedings nest deeper with
    // every block they place, so they run on a stack of their own rather than the thread's.
    struct Frame {
        enum class Kind { FindPos, ChangeCardIndex };
        Kind kind;
        int block = 0;  // ChangeCardIndex: the seed block; FindPos: the block being tried
        int next = 0;   // FindPos: where the pass goes on
        int target = 0; // FindPos: the target distance of `block`
        int stage = 0;
    };

    bool Check(const Input& input) const;
    std::uint32_t NextSeed() { return m_seeds(); }

    void SelectNeedCard(const Input& input);
    void InitAllCardNum();
    void StartDealing();
    void RandColor();
    void GetListCardInfo();
    void InitCard3DContent();
    void ChangeCardIndex(int block);
    std::optional<int> GetInitCardInfo();
    void FindPos();
    void Grow(Frame first);
    int GetDifficultylevel(int block);
    // Distance -> how many placed blocks lie at it, in the order first met.
    using DistanceDict = std::vector<std::pair<int, int>>;
    static std::vector<int> GetDictKey(const DistanceDict& dict);
    DistanceDict GetDictDisLevel(int block) const;
    std::vector<int> GetListDistance(int block) const;
    static bool IsExistPos(const std::vector<int>& distances, int target);
    bool ListCardInfoInitEnd() const { return m_iUnassigned == 0; }
    static void BubbleSort(std::vector<int>& values);
    void GivePicture(int block, int picture);
    bool TakeFromCurrentPicture();

    SeedSource m_seeds;
    std::optional<DealRandom> m_pathRandom;

    int iDisLevel = 1;
    std::vector<std::string> m_cellKeys;
    std::vector<Cell> m_listPos;
    std::vector<Cell> listAllCard3DPos;
    std::vector<int> listAllCardNum;
    std::vector<int> listAllCardNum1;
    std::vector<int> listAllCardNum2;
    // The chosen numbers, all sets in order: picture k (1-based) is entry k - 1 and shows the code
    // one above it.
    std::vector<int> listNeedCard;
    // Pairs, then blocks, still to place per picture, in the order of listNeedCard.
    std::vector<int> iAllCard3DNum;
    std::vector<CardInfo> listCardInfo;
    int iCardIndex = 1;
    int iFindCount = 0;
    int iDifficultylevel = 0;

    // Blocks showing each picture so far, so a distance check looks only at those.
    std::vector<std::vector<int>> m_blocksOfPicture;
    int m_iUnassigned = 0;
    // The sorted distinct distances from each block to all the others never change during a
    // deal; worked out once per block on first use.
    std::vector<std::optional<std::vector<int>>> m_sortedDistances;
};

}  // namespace editor
