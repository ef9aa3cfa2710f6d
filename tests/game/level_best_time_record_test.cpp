#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/LevelBestTimeRecord.h"
#include "game/progress/PrefsHelper.h"
#include "game/progress_store_fixture.h"
#include "game/screens/ScreenTexts.h"

namespace {

using game::LevelBestTimeRecord;
using BestTimeTest = ProgressStoreTest;

TEST_F(BestTimeTest, AWinIsKeptOnlyWhenItIsTheFirstOrStrictlyFaster) {
    struct Offer {
        int level;
        int milliseconds;
        bool stored;
        int bestAfter;
    };
    const Offer offers[] = {
        {2, 41200, true, 41200},   // first win of level 2
        {2, 50000, false, 41200},  // slower
        {2, 41200, false, 41200},  // as fast: the earlier win stands
        {2, 39900, true, 39900},   // faster
        {1, 60000, true, 60000},   // another level keeps its own
        {1, -5, false, 60000},     // no time at all
    };
    for (const Offer& o : offers) {
        SCOPED_TRACE("level " + std::to_string(o.level) + " in " + std::to_string(o.milliseconds) + " ms");
        EXPECT_EQ(LevelBestTimeRecord::OfferWin(o.level, o.milliseconds), o.stored);
        EXPECT_EQ(LevelBestTimeRecord::GetBestMilliseconds(o.level), o.bestAfter);
    }
    EXPECT_EQ(LevelBestTimeRecord::GetBestMilliseconds(3), std::nullopt) << "a level never won has none";
    EXPECT_EQ(engine::PlayerPrefs::GetString(LevelBestTimeRecord::KEY, ""),
              R"({"2":{"iBestMilliseconds":39900},"1":{"iBestMilliseconds":60000}})")
        << "levels in the order they were first won";

    Restart();
    EXPECT_EQ(LevelBestTimeRecord::GetBestMilliseconds(2), 39900);
    EXPECT_FALSE(LevelBestTimeRecord::OfferWin(2, 40000));
}

TEST_F(BestTimeTest, AnUnreadableRecordIsSetAsideAndTheNextWinStartsAfresh) {
    engine::PlayerPrefs::SetString(LevelBestTimeRecord::KEY, R"({"1":{"iBestMilliseconds":"fast"}})");
    EXPECT_EQ(LevelBestTimeRecord::GetBestMilliseconds(1), std::nullopt);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(std::string(LevelBestTimeRecord::KEY) + game::PrefsHelper::CORRUPT_SUFFIX));
    EXPECT_TRUE(LevelBestTimeRecord::OfferWin(1, 30000));
    EXPECT_EQ(LevelBestTimeRecord::GetBestMilliseconds(1), 30000);
}

TEST(ScreenTextsTest, PlayTimesReadInTenthsAndPlaceholdersFillWherePut) {
    struct Case {
        int milliseconds;
        const char* shown;
    };
    const Case cases[] = {{0, "0.0 s"}, {41249, "41.2 s"}, {41250, "41.3 s"}, {59949, "59.9 s"},
                          {59950, "1:00.0"}, {65300, "1:05.3"}, {600000, "10:00.0"}, {-20, "0.0 s"}};
    for (const Case& c : cases) EXPECT_EQ(game::ScreenTexts::PlayTime(c.milliseconds), c.shown) << c.milliseconds;

    // A translation may put the numbers the other way round, or one twice.
    EXPECT_EQ(game::ScreenTexts::Fill(game::ScreenTexts::Fill("{level} opens after {previous}", "previous", 4), "level", 5),
              "5 opens after 4");
    EXPECT_EQ(game::ScreenTexts::Fill("{n}/{n}", "n", 12), "12/12");
    EXPECT_EQ(game::ScreenTexts::Fill("{n}", "n", "{n}"), "{n}") << "a value is not filled again";
    EXPECT_EQ(game::ScreenTexts::LockedLevelHint(5), "Win level 4 to open level 5");
}

}  // namespace
