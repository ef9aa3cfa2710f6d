/*
 * Checks the text side of the command line: options parsed into the list of numbers that describes
 * a board, wrong options refused with a message, and grids and solver steps written as text.
 */
#include <gtest/gtest.h>

#include "pushtile/PushTileCommandLine.h"
#include "pushtile_fixture.h"

namespace {

using pushtile::PushTileCommandLine;

TEST(PushTileCommandLineTest, OptionsBecomeADescription) {
    struct OkCase { std::vector<std::string> args; std::vector<int> description; bool solve; };
    // A description is width, height, pairs, barriers, blanks. Without --pairs the count here fits
    // one pair for every 12 cells and at least one: 6x4 gives 2, 2x1 gives 1. An explicit 0 is
    // kept, and --cards passes its numbers through unchanged.
    const OkCase kCases[] = {
        {{}, {12, 12, 12, 0, 0}, false},
        {{"--size", "6x4", "--solve"}, {6, 4, 2, 0, 0}, true},
        {{"--size", "2x1"}, {2, 1, 1, 0, 0}, false},
        {{"--pairs", "0", "--barriers", "3", "--blanks", "1", "--seed", "9"}, {12, 12, 0, 3, 1}, false},
        {{"--cards", "3,1,101,0,101"}, {3, 1, 101, 0, 101}, false},
    };
    for (const OkCase& c : kCases) {
        PushTileCommandLine options;
        std::string error;
        ASSERT_TRUE(PushTileCommandLine::Parse(c.args, options, error)) << error;
        EXPECT_EQ(options.Description(), c.description);
        EXPECT_EQ(options.solve, c.solve);
    }
}

TEST(PushTileCommandLineTest, WrongCallsAreRefused) {
    struct BadCase { std::vector<std::string> args; const char* error; };
    // 4294967296 is one more than the largest 32-bit unsigned value, so it must be refused rather
    // than wrap to seed 0.
    const BadCase kCases[] = {
        {{"--size", "12"}, "WIDTHxHEIGHT"},     {{"--size", "0x3"}, "WIDTHxHEIGHT"},
        {{"--size", "axb"}, "WIDTHxHEIGHT"},    {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},   {{"--seed"}, "needs a value"},
        {{"--pairs", "-2"}, "--pairs"},         {{"--cards", "1,,2"}, "--cards"},
        {{"--frobnicate"}, "unknown option"},
    };
    for (const BadCase& c : kCases) {
        PushTileCommandLine options;
        std::string error;
        EXPECT_FALSE(PushTileCommandLine::Parse(c.args, options, error)) << c.args[0];
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(PushTileCommandLineTest, LayoutTextIsOneRowALine) {
    const pushtile::CardGrid grid = GridOfRows({{101, 0, 2}, {1, 138, 250}});
    // Ids are written, not values: 138 stays 138 although its value is 135.
    EXPECT_EQ(PushTileCommandLine::LayoutText(grid), "101 0 2\n1 138 250\n");
    EXPECT_EQ(PushTileCommandLine::StepText({true, 1, 2, 1, 0, pushtile::DragDirection::Up, 2}), "push 1,2 Up 2");
    EXPECT_EQ(PushTileCommandLine::StepText({false, 0, 0, 3, 0, pushtile::DragDirection::None, 0}), "pair 0,0 3,0");
}

}  // namespace
