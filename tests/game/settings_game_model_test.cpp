/*
 * Checks how the game's settings pass between GameModel and PlayerPrefs. Two tables tie each
 * stored key to its getter and setter, and the tests loop over them, so a row added there is
 * covered by all the loops of its kind. Restart separates what was really stored from what only
 * lived in memory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/GameModel.h"
#include "game/progress_store_fixture.h"

namespace {

using engine::PlayerPrefs;
using game::GameModel;

using GameModelSettingsTest = ProgressStoreTest;

// The functions take the model as their first argument, so member functions fit straight into the
// table and each call can use the current GameModel::Ins(), even after a restart.
struct BoolSetting {
    const char* key;
    std::function<bool(GameModel&)> get;
    std::function<void(GameModel&, bool)> set;
};
const BoolSetting kBoolSettings[] = {
    {"KovarinSoundTurn", &GameModel::SoundOpen, &GameModel::SetSoundOpen},
    {"KovarinVitationTurn", &GameModel::VitationOpen, &GameModel::SetVitationOpen},
    {"KovaMusicTurn", &GameModel::MusicOpen, &GameModel::SetMusicOpen},
    {"KovarinCardSize", &GameModel::CardSize, &GameModel::SetCardSize},
    {"KovarinCardSkin", &GameModel::CardSkin, &GameModel::SetCardSkin},
};

struct IntSetting {
    const char* key;
    std::function<int(GameModel&)> get;
    std::function<void(GameModel&, int)> set;
};
const IntSetting kIntSettings[] = {
    {"KovarinHintCount", &GameModel::HintCount, &GameModel::SetHintCount},
    {"KovarinBackOutCount", &GameModel::BackOutCount, &GameModel::SetBackOutCount},
};

TEST_F(GameModelSettingsTest, AFreshInstallReadsEachDefaultAndStoresIt) {
    for (const BoolSetting& s : kBoolSettings) {
        // Must come before the getter, because the first read is what writes the default.
        EXPECT_FALSE(PlayerPrefs::HasKey(s.key));
        EXPECT_TRUE(s.get(GameModel::Ins())) << s.key;
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 1) << s.key;
    }
    for (const IntSetting& s : kIntSettings) {
        EXPECT_FALSE(PlayerPrefs::HasKey(s.key));
        // Both counts start at 10, and the read stores that number too.
        EXPECT_EQ(s.get(GameModel::Ins()), 10) << s.key;
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 10) << s.key;
    }
}

TEST_F(GameModelSettingsTest, EverySettingIsStoredAtOnceAndSurvivesARestart) {
    for (const BoolSetting& s : kBoolSettings) {
        // False and the later -3 differ from the defaults of true and 10, so a value lost in the
        // restart would show. The -3 also proves that negative counts are not clamped.
        s.set(GameModel::Ins(), false);
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 0) << s.key;
    }
    for (const IntSetting& s : kIntSettings) s.set(GameModel::Ins(), -3);
    Restart();
    for (const BoolSetting& s : kBoolSettings) EXPECT_FALSE(s.get(GameModel::Ins())) << s.key;
    for (const IntSetting& s : kIntSettings) EXPECT_EQ(s.get(GameModel::Ins()), -3) << s.key;

    for (const BoolSetting& s : kBoolSettings) s.set(GameModel::Ins(), true);
    Restart();
    for (const BoolSetting& s : kBoolSettings) {
        EXPECT_TRUE(s.get(GameModel::Ins())) << s.key;
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 1) << s.key;
    }
}

// Anything but 1 reads as off, so a stored 2 gives false. The second check makes sure the getter
// does not rewrite that 2 as 0.
TEST_F(GameModelSettingsTest, OnlyAStoredOneReadsAsOnAndReadingLeavesTheValue) {
    struct Case {
        int stored;
        bool read;
    };
    for (const BoolSetting& s : kBoolSettings) {
        for (const Case c : {Case{2, false}, Case{0, false}, Case{-1, false}, Case{1, true}}) {
            PlayerPrefs::SetInt(s.key, c.stored);
            EXPECT_EQ(s.get(GameModel::Ins()), c.read) << s.key << " " << c.stored;
            EXPECT_EQ(PlayerPrefs::GetInt(s.key), c.stored) << s.key;
        }
    }
}

// Turned on before the restart, the flag must be off after it, unlike the settings in the tables.
TEST_F(GameModelSettingsTest, StarCountingStartsOffAndIsNeverStored) {
    EXPECT_FALSE(GameModel::Ins().StarCounting());
    GameModel::Ins().SetStarCounting(true);
    EXPECT_TRUE(GameModel::Ins().StarCounting());
    Restart();
    EXPECT_FALSE(GameModel::Ins().StarCounting());
}

}  // namespace
