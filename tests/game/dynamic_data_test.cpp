/*
 * Checks the shared store of level records and game settings: its starting values, its single
 * instance, lookups by id and by position, and loading from text or from disk. Most tests load
 * small JSON lists made by Pair() and tell the records apart by their colour codes. The store
 * outlives a single test, so the fixture resets all singletons before and after each one;
 * otherwise a level id or list set by one test would show up in the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "framework/messaging/Singleton.h"
#include "game/core/DynamicData.h"
#include "game/core/LevelShapeLoader.h"

namespace game {
namespace {

using engine::LogLevel;

// Builds one record with two blocks of the same colour code. Pair(1, 11) gives id 1, cells [6,9,0]
// and [8,9,0], and colours [11,11].
std::string Pair(int id, int code) {
    return R"({"id":)" + std::to_string(id) + R"(,"shapePos":[[6,9,0],[8,9,0]],"shapePosColor":[)" +
           std::to_string(code) + "," + std::to_string(code) + "]}";
}

class DynamicDataTest : public ::testing::Test {
protected:
    void SetUp() override { Vudura::SingletonRegistry::ResetAllForTesting(); }
    void TearDown() override { Vudura::SingletonRegistry::ResetAllForTesting(); }
};

TEST_F(DynamicDataTest, StartsWithTheGamesInitialState) {
    const DynamicData& d = DynamicData::Ins();
    EXPECT_EQ(d.LevelID(), 1);
    EXPECT_EQ(d.iAnimID, 1);
    EXPECT_EQ(d.fRatio, 0.f);
    EXPECT_FALSE(d.destroyArea.IsSet());
    EXPECT_FALSE(d.blackHole.IsSet());
    EXPECT_FALSE(d.card3DMgr().IsSet());
    EXPECT_EQ(d.getModelShapeListSize(), 0);
    EXPECT_EQ(d.allTime(), 0);
    EXPECT_FALSE(d.bIsStartGame);
    EXPECT_FALSE(d.bIsSetting);
    EXPECT_FALSE(d.bIsGameVictoryBtn);
    EXPECT_FLOAT_EQ(d.fRotateSpeed, 0.5f);
    EXPECT_FLOAT_EQ(d.fRotateFinSpeed, 0.5f);
    EXPECT_FLOAT_EQ(d.fDistance, 0.2f);
    EXPECT_FLOAT_EQ(d.fScale, 0.35f);
    EXPECT_FLOAT_EQ(d.fScaleTime, 0.2f);
    EXPECT_FLOAT_EQ(d.fDownForce, 20.f);
    EXPECT_FALSE(d.bIsRearranging);
    EXPECT_EQ(d.GuideStepIndex, 0);
    EXPECT_FALSE(d.bIsGoldFinger());
    // The level id starts at 1, but no shapes are loaded yet, so there is no record for it to
    // find.
    EXPECT_EQ(d.getCurLevelData(), nullptr);
}

TEST_F(DynamicDataTest, IsOneInstanceUntilReset) {
    DynamicData::Ins().SetLevelID(7);
    DynamicData::Ins().bIsRearranging = true;
    EXPECT_EQ(DynamicData::Ins().LevelID(), 7);
    EXPECT_TRUE(DynamicData::Ins().bIsRearranging);
    Vudura::SingletonRegistry::ResetAllForTesting();
    EXPECT_EQ(DynamicData::Ins().LevelID(), 1);
}

TEST_F(DynamicDataTest, LookupsGoByIdNotByFilePosition) {
    DynamicData& d = DynamicData::Ins();
    d.LoadFromText("[" + Pair(1, 11) + "," + Pair(2, 12) + "," + Pair(3, 13) + "]", "in order");
    ASSERT_EQ(d.getModelShapeListSize(), 3);
    std::vector<std::vector<int>> inOrder;
    // The colours are copied out, because the next load replaces the list these records live in.
    for (int id = 1; id <= 3; ++id) inOrder.push_back(*d.getDataByID(id)->shapePosColor);

    d.LoadFromText("[" + Pair(3, 13) + "," + Pair(1, 11) + "," + Pair(2, 12) + "]", "shuffled");
    // Still three, not six: a load replaces the earlier list and does not add to it.
    ASSERT_EQ(d.getModelShapeListSize(), 3);
    for (int id = 1; id <= 3; ++id) {
        ASSERT_NE(d.getDataByID(id), nullptr);
        EXPECT_EQ(d.getDataByID(id)->id, id);
        // The first list was in id order, so id 3 is compared with entry 2.
        EXPECT_EQ(*d.getDataByID(id)->shapePosColor, inOrder[static_cast<std::size_t>(id - 1)]);
    }
    // Positions keep file order.
    EXPECT_EQ(d.getDataByIndedx(0)->id, 3);
    // The shuffled list holds ids 3, 1, 2, so position 2 gives id 2, while position 1 would give
    // id 1.
    EXPECT_EQ(d.getDataByIndedx(2)->id, 2);

    d.SetLevelID(2);
    // Pointers are compared, so both lookups must return the very same record, not an equal copy.
    EXPECT_EQ(d.getCurLevelData(), d.getDataByID(2));
    d.SetLevelID(0);  // the tutorial board has no record
    EXPECT_EQ(d.getCurLevelData(), nullptr);
}

TEST_F(DynamicDataTest, OutOfRangeLookupsYieldNull) {
    DynamicData& d = DynamicData::Ins();
    d.LoadFromText("[" + Pair(1, 11) + "," + Pair(2, 12) + "]", "s");
    ASSERT_EQ(d.getModelShapeListSize(), 2);
    // With two records the valid positions are 0 and 1, so -1 and 2 are the nearest misses. Ids
    // start at 1 here, which makes 0 a miss for the id lookup below.
    for (int index : {-1, 2, 100}) EXPECT_EQ(d.getDataByIndedx(index), nullptr) << index;
    for (int id : {0, -1, 3}) EXPECT_EQ(d.getDataByID(id), nullptr) << id;
    EXPECT_NE(d.getDataByIndedx(1), nullptr);
}

TEST_F(DynamicDataTest, TheEarlierOfTwoRecordsWithOneIdIsFound) {
    DynamicData& d = DynamicData::Ins();
    // Through the loader, which drops the later one...
    d.LoadFromText("[" + Pair(1, 11) + "," + Pair(1, 12) + "]", "s");
    ASSERT_NE(d.getDataByID(1), nullptr);
    EXPECT_EQ((*d.getDataByID(1)->shapePosColor)[0], 11);

    // ...and in a list handed over as it is.
    LevelDataModel first, second;
    first.id = second.id = 4;
    // The two records share an id, so propNum is what shows which of them was found.
    first.propNum = 1;
    second.propNum = 2;
    d.SetModelShapes({first, second});
    EXPECT_EQ(d.getDataByID(4)->propNum, 1);
    // SetModelShapes() keeps both records, unlike the loader; the later one is then reachable only
    // by position.
    EXPECT_EQ(d.getModelShapeListSize(), 2);
}

TEST_F(DynamicDataTest, LoadsAShapeFileFromDisk) {
    // Captures the log from before the first load. The counts below are running totals: none after
    // the good file, one after the missing file.
    engine::ScopedLogCapture log;
    DynamicData& d = DynamicData::Ins();
    d.LoadFromFile(CUBEPAIRS_TEST_DIR "/game/fixtures/levels_3_1_2.json");
    ASSERT_EQ(d.getModelShapeListSize(), 3);
    const LevelDataModel* level2 = d.getDataByID(2);
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->allTime, 150);
    EXPECT_EQ(level2->BlockCount(), 4);
    EXPECT_EQ((*level2->shapePos)[2], (LevelDataModel::Cell{5, 5, 2}));
    // The designer's extra member is not part of the record.
    EXPECT_EQ(d.getDataByID(1)->ToJsonText().find("designer"), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // A file that cannot be read leaves no levels rather than stale ones.
    d.LoadFromFile(CUBEPAIRS_TEST_DIR "/game/fixtures/no_such_file.json");
    EXPECT_EQ(d.getModelShapeListSize(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace game
