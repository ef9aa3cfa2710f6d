/*
 * Checks how PrefsHelper turns plain values, records and integer-keyed maps into stored entries
 * and back. The tests save through one call and read the raw text through another, so the stored
 * format is fixed along with the round trip. Texts that other writers could have left are put in
 * directly and read as records. A readable one fills gaps with default values; an unreadable one
 * is moved to a backup key and the caller gets the default. The fixture opens a fresh store file
 * for each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/OrderedIntMap.h"
#include "game/progress/PrefsHelper.h"
#include "game/progress/PropNumRecordItem.h"
#include "game/progress/RecordFieldReader.h"
#include "game/progress/RecordItem.h"
#include "game/progress_store_fixture.h"

namespace {

using game::OrderedIntMap;
using game::PrefsHelper;
using game::PropNumRecordItem;
using game::RecordItem;

using PrefsHelperTest = ProgressStoreTest;

// A record with a 64-bit field, as the chapter results have.
struct TimedResult {
    std::int64_t mBestTime = 0;
    int mStar = 0;
};
// The JSON library finds this function and the one below by argument type, so they have to stay in
// the namespace of TimedResult.
void to_json(nlohmann::ordered_json& json, const TimedResult& r) {
    json = nlohmann::ordered_json::object();
    // The ordered JSON type keeps members as they are added, so the order of these two lines is
    // the order in the stored text.
    json["mBestTime"] = r.mBestTime;
    json["mStar"] = r.mStar;
}
void from_json(const nlohmann::ordered_json& json, TimedResult& r) {
    const game::RecordFieldReader reader(json, "TimedResult");
    reader.Read("mBestTime", r.mBestTime);
    reader.Read("mStar", r.mStar);
}

// Returns the keys as iteration meets them, without sorting, since that order is what the map
// tests check.
std::vector<int> Keys(const OrderedIntMap<RecordItem>& map) {
    std::vector<int> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

TEST_F(PrefsHelperTest, BooleansAreOneOrZeroAndOnlyOneReadsTrue) {
    PrefsHelper::SaveBool("KovarinSoundTurn", true);
    // The default is the opposite of the expected number here and two lines below, so a value that
    // was never stored would fail the check.
    EXPECT_EQ(PrefsHelper::GetInt("KovarinSoundTurn", 0), 1);
    PrefsHelper::SaveBool("KovarinSoundTurn", false);
    EXPECT_EQ(PrefsHelper::GetInt("KovarinSoundTurn", 1), 0);

    struct Case {
        int stored;
        bool defaultValue;
        bool read;
    };
    // Anything stored other than 1 reads false, even with a default of true: 2 gives false both
    // times. The default counts only when the key is absent.
    const Case cases[] = {{1, false, true}, {0, true, false}, {2, false, false}, {2, true, false}, {-1, true, false}};
    for (const auto& c : cases) {
        PrefsHelper::SaveInt("KovarinCardSkin", c.stored);
        EXPECT_EQ(PrefsHelper::GetBool("KovarinCardSkin", c.defaultValue), c.read) << c.stored;
    }

    EXPECT_TRUE(PrefsHelper::GetBool("absent", true));
    EXPECT_FALSE(PrefsHelper::GetBool("absent", false));
    // Asking for a value with a default does not create the key.
    EXPECT_FALSE(PrefsHelper::HasKey("absent"));
}

TEST_F(PrefsHelperTest, PlainValuesGoStraightToTheStore) {
    PrefsHelper::SaveFloat("BGM_KEY", 0.2f);
    PrefsHelper::SaveString("OPEN_ID", "abc");
    PrefsHelper::SaveInt("LOGIN_PORT", 6101);
    // Read past the helper, straight from the store, which shows that the key is used as it is,
    // without a prefix. The exact comparison also requires the float to come back without loss.
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("BGM_KEY"), 0.2f);
    EXPECT_EQ(PrefsHelper::GetString("OPEN_ID", ""), "abc");
    EXPECT_EQ(PrefsHelper::GetInt("LOGIN_PORT", 0), 6101);
    EXPECT_EQ(PrefsHelper::GetFloat("SOUND_EFFECT_KEY", 0.5f), 0.5f);
    PrefsHelper::DeleteKey("OPEN_ID");
    EXPECT_FALSE(PrefsHelper::HasKey("OPEN_ID"));
}

TEST_F(PrefsHelperTest, RecordsAreWrittenAsCompactTextInFieldOrder) {
    PrefsHelper::SaveObj("r", RecordItem{2, true, false, true});
    EXPECT_EQ(PrefsHelper::GetString("r", ""), R"({"iStarNum":2,"IsPassed":true,"IsPassing":false,"IsBoxOpen":true})");
    // GetObj gives an optional, and comparing it with a plain record is true only if it holds a
    // value equal to it.
    EXPECT_EQ(PrefsHelper::GetObj<RecordItem>("r"), (RecordItem{2, true, false, true}));

    PrefsHelper::SaveObj("p", PropNumRecordItem{-1, 7});
    EXPECT_EQ(PrefsHelper::GetString("p", ""), R"({"iRearrangeNum":-1,"iEliminateNum":7})");
    EXPECT_EQ(PrefsHelper::GetObj<PropNumRecordItem>("p"), (PropNumRecordItem{-1, 7}));

    // Saving replaces whatever was there, of any type.
    PrefsHelper::SaveInt("p", 3);
    // The key holds an integer at this point, so the save has to change the type of the entry as
    // well as its value.
    PrefsHelper::SaveObj("p", PropNumRecordItem{1, 2});
    EXPECT_EQ(PrefsHelper::GetObj<PropNumRecordItem>("p"), (PropNumRecordItem{1, 2}));
}

TEST_F(PrefsHelperTest, IntegerKeyedMapsKeepInsertionOrder) {
    // The keys are added as 3, 1, 2, -4, which is neither rising nor falling, so any sorting on
    // the way would show.
    OrderedIntMap<RecordItem> map;
    map.Add(3, RecordItem{1, true, false, false});
    map.Add(1, RecordItem{});
    map.Add(2, RecordItem{3, true, false, true});
    map.Add(-4, RecordItem{});
    PrefsHelper::SaveObj("m", map);
    // JSON member names are strings, so the integer keys appear in quotes, the negative one with
    // its sign. The entries for 1 and -4 show a new record: no stars and IsPassing true.
    EXPECT_EQ(PrefsHelper::GetString("m", ""),
              R"({"3":{"iStarNum":1,"IsPassed":true,"IsPassing":false,"IsBoxOpen":false},)"
              R"("1":{"iStarNum":0,"IsPassed":false,"IsPassing":true,"IsBoxOpen":false},)"
              R"("2":{"iStarNum":3,"IsPassed":true,"IsPassing":false,"IsBoxOpen":true},)"
              R"("-4":{"iStarNum":0,"IsPassed":false,"IsPassing":true,"IsBoxOpen":false}})");

    const auto read = PrefsHelper::GetObj<OrderedIntMap<RecordItem>>("m");
    ASSERT_TRUE(read);
    EXPECT_EQ(Keys(*read), (std::vector<int>{3, 1, 2, -4}));
    EXPECT_EQ(*read, map);

    // Text order wins over numeric order when reading, too.
    PrefsHelper::SaveString("m", R"({"10":{},"9":{},"100":{}})");
    // Sorting by number would give 9, 10, 100 and sorting as text 10, 100, 9, so the expected
    // order can only come from the text itself. Each empty object is accepted as a record.
    EXPECT_EQ(Keys(*PrefsHelper::GetObj<OrderedIntMap<RecordItem>>("m")), (std::vector<int>{10, 9, 100}));

    PrefsHelper::SaveObj("empty", OrderedIntMap<RecordItem>{});
    EXPECT_EQ(PrefsHelper::GetString("empty", ""), "{}");
}

TEST_F(PrefsHelperTest, SixtyFourBitFieldsRoundTripIntact) {
    // The values sit where narrower types break: 2^31 is one more than a 32-bit int holds, and
    // 2^53 + 1 is the first whole number a double cannot represent. The two limits and -1 cover
    // the ends and the sign.
    const std::int64_t values[] = {std::int64_t{1} << 31, (std::int64_t{1} << 53) + 1,
                                   std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min(), -1};
    for (const std::int64_t v : values) {
        PrefsHelper::SaveObj("t", TimedResult{v, 4});
        // The text must show the plain digits, so a number written by way of a double, with a
        // fraction or an exponent, would fail.
        EXPECT_EQ(PrefsHelper::GetString("t", ""), R"({"mBestTime":)" + std::to_string(v) + R"(,"mStar":4})");
        const auto read = PrefsHelper::GetObj<TimedResult>("t");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->mBestTime, v);
    }
}

TEST_F(PrefsHelperTest, AnAbsentKeyGivesTheDefaultAndStaysAbsent) {
    // Without a default the result is an empty optional; with one, as in the next check, it is the
    // default given.
    EXPECT_EQ(PrefsHelper::GetObj<RecordItem>("LevelPassRecord"), std::nullopt);
    EXPECT_EQ(PrefsHelper::GetObj<PropNumRecordItem>("PropNumRecord", PropNumRecordItem{8, 9}),
              (PropNumRecordItem{8, 9}));
    EXPECT_FALSE(PrefsHelper::HasKey("LevelPassRecord"));
    EXPECT_FALSE(PrefsHelper::HasKey("PropNumRecord"));
}

TEST_F(PrefsHelperTest, EarlierTextsStayReadable) {
    // Pairs a stored text with the record it must give. Members missing from the text keep the
    // value of a new record, and fields are not adjusted to each other: the second text gives
    // IsPassed and IsPassing both true.
    struct Case {
        const char* text;
        RecordItem read;
    };
    const Case cases[] = {
        // Another writer's layout: spaces, line breaks, another member order.
        {"{\n  \"IsBoxOpen\": true,\n  \"iStarNum\": 3,\n  \"IsPassing\": false,\n  \"IsPassed\": true\n}\n",
         {3, true, false, true}},
        // Written before a field existed: it keeps the new record's value.
        {R"({"iStarNum":2,"IsPassed":true})", {2, true, true, false}},
        {R"({})", {0, false, true, false}},
        // Members this build does not know are skipped.
        {R"({"iStarNum":1,"mBestTime":12,"IsPassed":true,"IsPassing":false,"IsBoxOpen":false})",
         {1, true, false, false}},
        // A whole number written with a fraction part.
        {R"({"iStarNum":3.0})", {3, false, true, false}},
    };
    for (const auto& c : cases) {
        PrefsHelper::SaveString("r", c.text);
        EXPECT_EQ(PrefsHelper::GetObj<RecordItem>("r"), c.read) << c.text;
        // The absence of a backup shows that the text was accepted as readable and not replaced by
        // a default that happens to match.
        EXPECT_FALSE(PrefsHelper::HasKey(std::string("r") + PrefsHelper::CORRUPT_SUFFIX)) << c.text;
    }
}

TEST_F(PrefsHelperTest, AnUnreadableTextIsKeptUnderTheBackupKeyAndTheDefaultUsed) {
    // Covers texts that are no JSON, JSON of the wrong shape, and maps with one bad key or field;
    // a single bad entry rejects the whole map. 4294967296 is 2^32, which would turn into 0 if cut
    // to 32 bits, and 1.5 has a real fraction, unlike an accepted 3.0.
    const char* texts[] = {
        "",
        "not json",
        R"({"1":{"iStarNum":0,"IsPassed":fa)",
        "null",
        "[1,2]",
        R"({"one":{"iStarNum":0}})",
        R"({"1":{"iStarNum":"3"}})",
        R"({"1":{"iStarNum":1.5}})",
        R"({"1":{"iStarNum":4294967296}})",
        R"({"1":{"iStarNum":null}})",
        R"({"1":{"IsPassed":1}})",
        R"({"1":7})",
        "{\"1\":{}} trailing",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        PrefsHelper::SaveString("LevelPassRecord", text);
        // Made anew for each text, so the error must come from this very read.
        engine::ScopedLogCapture log;
        EXPECT_EQ(PrefsHelper::GetObj<OrderedIntMap<RecordItem>>("LevelPassRecord"), std::nullopt);
        // The default "?" differs from every text in the list, including the empty one, so
        // equality proves that the backup was written. Each round also replaces the backup of the
        // round before.
        EXPECT_EQ(PrefsHelper::GetString("LevelPassRecord.corrupt", "?"), text);
        // The text is moved, not copied: with the original key gone, the next read finds nothing
        // there and does not touch the backup.
        EXPECT_FALSE(PrefsHelper::HasKey("LevelPassRecord"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"LevelPassRecord.corrupt\""));
    }
}

}  // namespace
