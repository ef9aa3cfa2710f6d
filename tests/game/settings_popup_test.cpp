/*
 * Opens the settings popup over a running level and follows what its buttons and slider do to the
 * clock, the board, the block pool and the volumes. Each test begins with OpenSettings, which
 * starts level 1 first, because the popup is reached from the level's own bar.
 */
#include "hud_screens_fixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "framework/res/ObjectPoolName.h"
#include "framework/res/Pool.h"
#include "framework/res/PoolObj.h"
#include "framework/res/PoolToolMgr.h"

namespace hudtest {
namespace {

class SettingsPopupTest : public HudScreensTest {
protected:
    void OpenSettings() {
        StartLevel(1);
        Tap(HUD + "Top/SettingBtn");
        ASSERT_TRUE(Shown(Ids::SETTING_VIEW));
        WaitForPopup();
    }
};

TEST_F(SettingsPopupTest, ResumeRunsTheClockOnFromWhereItStopped) {
    OpenSettings();
    const float held = hud->iCurTime;
    engine.StepSeconds(2.0f, DT);
    // Two seconds pass with the popup open and must cost the player nothing.
    EXPECT_FLOAT_EQ(hud->iCurTime, held) << "paused while open";
    Tap(SETTING + "ExitBtn", 0.0f);
    EXPECT_FALSE(Shown(Ids::SETTING_VIEW));
    engine.StepSeconds(1.0f, DT);
    // One second after closing, the clock stands one second lower; a clock that had counted the
    // pause would be about three lower.
    EXPECT_NEAR(hud->iCurTime, held - 1.0f, 0.11f);
}

TEST_F(SettingsPopupTest, RestartRebuildsTheLevelWithItsFullTime) {
    OpenSettings();
    Tap(SETTING + "RefreshBtn", 0.0f);
    EXPECT_FALSE(Shown(Ids::SETTING_VIEW));
    EXPECT_FLOAT_EQ(hud->iCurTime, float(ALL_TIME));
    EXPECT_FALSE(hud->ClockPaused());
    engine.StepSeconds(1.6f, DT);
    // The time allows the rebuilt board to fill, after which it must hold one block per position
    // in the level's shape.
    EXPECT_EQ(Board()->List_AllCard.size(), game::DynamicData::Ins().getDataByID(1)->shapePos->size());
}

TEST_F(SettingsPopupTest, BackToHallGivesEveryBlockBackAndKeepsTheClockStopped) {
    OpenSettings();
    auto pool = Vudura::PoolToolMgr::Ins().GetPool(Vudura::ObjectPoolName::CARD3D_POOL);
    ASSERT_NE(pool, nullptr);
    ASSERT_FALSE(Board()->List_AllCard.empty());
    // A copy, since leaving the level may empty the board's list while the pool still has to be
    // asked about each block.
    const auto blocks = Board()->List_AllCard;
    Tap(SETTING + "MenuBtn");
    EXPECT_FALSE(Shown(Ids::SETTING_VIEW));
    EXPECT_FALSE(Shown(Ids::TEST_GAME_MAIN_VIEW));
    EXPECT_EQ(Recorded(Notes::SHOW_GAMEHALL_VIEW), 1u);
    for (const auto& block : blocks) {
        Vudura::PoolObj* entry = pool->GetPoolObj(block.Get());
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->BIsUse()) << block->GetName();
    }
    const float held = hud->iCurTime;
    engine.StepSeconds(1.0f, DT);
    EXPECT_FLOAT_EQ(hud->iCurTime, held);
}

TEST_F(SettingsPopupTest, TheVolumeSliderDrivesMusicAndSoundTogether) {
    OpenSettings();
    auto* slider = Object(SETTING + "AudioSlider")->GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    const engine::ScreenRect track = engine::RectTransform::Of(slider->gameObject())->GetScreenRect();
    // A tap halfway along the track should set about 0.5.
    engine::InputInjector::Tap({track.x + track.width * 0.5f, track.y + track.height * 0.5f});
    engine.StepFrames(3, DT);
    ASSERT_NEAR(slider->value(), 0.5f, 0.02f);
    const float v = slider->value();
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(Vudura::AudioSourceMgrBehaviour::BGM_KEY, -1.0f), v);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(Vudura::AudioSourceMgrBehaviour::SOUND_EFFECT_KEY, -1.0f), v);
    engine::AudioSource* music = Vudura::AudioSourceMgrBehaviour::Ins()->BgmSource();
    ASSERT_NE(music, nullptr);
    // Music plays at a fifth of the slider: 0.5 gives 0.1, while the stored value stays 0.5.
    EXPECT_NEAR(music->volume(), v * 0.2f, 1e-5f);
}

}  // namespace
}  // namespace hudtest
