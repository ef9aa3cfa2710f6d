/*
 * Drives the audio manager in a headless engine and checks what its background source and effect
 * channels do with clips, looping and volume. Volume requests arrive by three routes: the play
 * calls, local messages and a global event. The two local messages also store the chosen value in
 * PlayerPrefs, and later playback starts from that stored value. Time moves only when a test steps
 * frames, a quarter second each, so positions and clip ends are exact. Queued messages also wait
 * for such a step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/LocalMsgIdConstants.h"
#include "framework/messaging/MessageDef.h"
#include "audio_mgr_fixture.h"

using audiotest::AudioMgrTest;
using engine::AudioSource;
using engine::PlayerPrefs;
using Vudura::AudioSourceMgrBehaviour;
using Vudura::LocalMsgIdConstants;
using Vudura::LocalMsgMgrBehaviour;

// With nothing stored, the source that start-up creates sits silent at 0.2. The first PlayBgm then
// raises it to the volume passed in.
TEST_F(AudioMgrTest, FirstStartCalibratesTheMusicThenTheHallsMusicTakesItsVolume) {
    MakeGlobal();
    ASSERT_EQ(AudioSourceMgrBehaviour::Ins(), mgr);
    AudioSource* bgm = mgr->BgmSource();
    ASSERT_TRUE(bgm);
    EXPECT_EQ(bgm->gameObject()->GetName(), "Bgm");
    EXPECT_EQ(bgm->gameObject()->parent(), global);
    EXPECT_EQ(bgm->transform()->localScale(), glm::vec3(0.0f));
    EXPECT_FALSE(bgm->isPlaying());
    EXPECT_FLOAT_EQ(bgm->volume(), 0.2f);

    mgr->PlayBgm("Sound/Bgm", 1.0f);
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_TRUE(bgm->loop());
    EXPECT_FLOAT_EQ(bgm->volume(), 1.0f);
    ASSERT_TRUE(bgm->clip());
    EXPECT_EQ(bgm->clip()->GetPath(), "Sound/Bgm");
}

TEST_F(AudioMgrTest, PlayBgmKeepsTheSameMusicGoingAndRestartsForAnother) {
    MakeGlobal();
    AudioSource* bgm = mgr->BgmSource();
    mgr->PlayBgm("Sound/Bgm", 1.0f);
    // Three frames of 0.25 s put the position at 0.75 s, well inside the two-second clip, so
    // looping cannot disturb the reading.
    Frames(3);
    EXPECT_FLOAT_EQ(bgm->time(), 0.75f);

    // Asking for the clip that is already playing must not rewind it: one more frame gives 1.0 s,
    // where a restart would give 0.25 s.
    mgr->PlayBgm("Sound/Bgm", 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(bgm->time(), 1.0f);

    mgr->PlayBgm("Sound/Win", 1.0f);
    EXPECT_EQ(bgm->clip()->GetPath(), "Sound/Win");
    EXPECT_FLOAT_EQ(bgm->time(), 0.0f);
    EXPECT_TRUE(bgm->isPlaying());

    // The same music again after it was stopped starts over.
    mgr->StopBgm("");
    mgr->PlayBgm("Sound/Win", 1.0f);
    EXPECT_TRUE(bgm->isPlaying());
}

TEST_F(AudioMgrTest, TheMusicVolumeMessageAppliesAFifthLiveAndStoresTheChoice) {
    MakeGlobal();
    AudioSource* bgm = mgr->BgmSource();
    mgr->PlayBgm("Sound/Bgm", 1.0f);

    // The asynchronous send only queues the message, so the volume is still 1.0 until a frame
    // delivers it. Then 0.5 becomes 0.5 / 5 = 0.1 on the live source, while the unscaled 0.5 is
    // stored.
    LocalMsgMgrBehaviour::Ins()->SendAsynLocalMsg(LocalMsgIdConstants::BGM_VOLUMN_CHANGED, 0.5f);
    EXPECT_FLOAT_EQ(bgm->volume(), 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(bgm->volume(), 0.1f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BGM_KEY", -1.0f), 0.5f);

    // The fifth applies only to the live change. The next clip starts from the stored 0.5, not
    // from 0.1.
    mgr->PlayBgm("Sound/Win", 1.0f);
    EXPECT_FLOAT_EQ(bgm->volume(), 0.5f);
}

TEST_F(AudioMgrTest, TheEffectVolumeMessageReachesChannelsInUseAndLaterEffects) {
    MakeGlobal();
    mgr->PlayVoice("Sound/Eliminate");
    // Taken and handed back at once, this channel is idle when the message arrives. Its volume
    // must stay at 1.0, because only channels in use are updated.
    AudioSource* idle = mgr->GetAudioSource();
    mgr->PutAudioSource(idle);

    LocalMsgMgrBehaviour::Ins()->SendSyncLocalMsg(LocalMsgIdConstants::SOUND_EFFECT_VOLUMN_CHANGED, 0.3f);
    ASSERT_EQ(mgr->UsedAudioSources().size(), 1u);
    EXPECT_FLOAT_EQ(mgr->UsedAudioSources()[0]->volume(), 0.3f);
    EXPECT_FLOAT_EQ(idle->volume(), 1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SOUND_EFFECT_KEY", -1.0f), 0.3f);
    // The music is not the effects' business.
    EXPECT_FLOAT_EQ(mgr->BgmSource()->volume(), 0.2f);

    mgr->PlayVoice("Sound/Button");
    EXPECT_FLOAT_EQ(mgr->UsedAudioSources().back()->volume(), 0.3f);
}

TEST_F(AudioMgrTest, ChangeVolumeSetsBothLiveAndStoresNothing) {
    MakeGlobal();
    mgr->PlayBgm("Sound/Bgm", 1.0f);
    mgr->PlayVoice("Sound/Button");

    // The event scales the music as the local message does, 0.5 to 0.1, but leaves both preference
    // keys unset, so the change does not outlive the session.
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHANGE_VOLUME, {Vudura::Object(0.5f)});
    EXPECT_FLOAT_EQ(mgr->BgmSource()->volume(), 0.1f);
    EXPECT_FLOAT_EQ(mgr->UsedAudioSources()[0]->volume(), 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("BGM_KEY"));
    EXPECT_FALSE(PlayerPrefs::HasKey("SOUND_EFFECT_KEY"));

    // Malformed volumes are reported and change nothing.
    engine::ScopedLogCapture log;
    // Three bad inputs, no argument, text instead of a number and an empty message body, give one
    // warning each, hence the count of 3.
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHANGE_VOLUME, {});
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHANGE_VOLUME, {Vudura::Object("loud")});
    LocalMsgMgrBehaviour::Ins()->SendSyncLocalMsg(LocalMsgIdConstants::BGM_VOLUMN_CHANGED, {});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    EXPECT_FLOAT_EQ(mgr->BgmSource()->volume(), 0.1f);
    EXPECT_FALSE(PlayerPrefs::HasKey("BGM_KEY"));
}

TEST_F(AudioMgrTest, ChosenVolumesSurviveARestart) {
    const std::string file = (root / "prefs.sqlite").string();
    std::filesystem::create_directories(root);
    PlayerPrefs::OpenAt(file);
    MakeGlobal();
    LocalMsgMgrBehaviour::Ins()->SendAsynLocalMsg(LocalMsgIdConstants::BGM_VOLUMN_CHANGED, 0.6f);
    LocalMsgMgrBehaviour::Ins()->SendAsynLocalMsg(LocalMsgIdConstants::SOUND_EFFECT_VOLUMN_CHANGED, 0.4f);
    Frames(1);

    // The engine goes first, then the preferences are closed and the singletons reset, so the
    // second start can know the volumes only from the file. MakeGlobal replaces the old raw
    // pointers before they are used again.
    engine.reset();
    PlayerPrefs::Close();
    Vudura::SingletonRegistry::ResetAllForTesting();
    PlayerPrefs::OpenAt(file);
    MakeEngine();
    MakeGlobal();
    // Calibration takes the stored music volume as it stands.
    EXPECT_FLOAT_EQ(mgr->BgmSource()->volume(), 0.6f);
    mgr->PlayVoice("Sound/Button");
    EXPECT_FLOAT_EQ(mgr->UsedAudioSources()[0]->volume(), 0.4f);
    // The jingle follows the stored 0.6 too. Without a stored value it plays at 0.5.
    mgr->PlayLoseAndWin("Sound/Win");
    EXPECT_FLOAT_EQ(mgr->BgmSource()->volume(), 0.6f);
}

TEST_F(AudioMgrTest, TheJingleReplacesTheMusicOnceAndStopBgmSilencesIt) {
    MakeGlobal();
    AudioSource* bgm = mgr->BgmSource();
    mgr->PlayBgm("Sound/Bgm", 1.0f);
    mgr->PlayLoseAndWin("Sound/Win");
    EXPECT_EQ(bgm->clip()->GetPath(), "Sound/Win");
    EXPECT_FALSE(bgm->loop());
    EXPECT_FLOAT_EQ(bgm->volume(), 0.5f);
    EXPECT_TRUE(bgm->isPlaying());
    // Five frames are 1.25 s, longer than the one-second jingle, so a source that does not loop
    // must have ended.
    Frames(5);
    EXPECT_FALSE(bgm->isPlaying());

    mgr->PlayBgm("Sound/Bgm", 1.0f);
    // Stopping also drops the clip and the loop flag and leaves the volume at 0.5, so a later play
    // call has to set all three again.
    mgr->StopBgm("Sound/Bgm");
    EXPECT_FALSE(bgm->isPlaying());
    EXPECT_FALSE(bgm->clip());
    EXPECT_FALSE(bgm->loop());
    EXPECT_FLOAT_EQ(bgm->volume(), 0.5f);
}
