/*
 * Follows sound-effect channels from the moment AudioSourceMgrBehaviour hands one out until it is
 * idle again. A channel is held for its clip's length plus one frame at the target rate, then it
 * is returned and the callback runs; idle channels wait in a queue for reuse and are trimmed now
 * and then. Hall effects use a single channel at a time and depend on SimpleRoutineMgr to end
 * them. Frames(n) advances n steps of 0.25 s, and the expected counts follow from that: a 0.5 s
 * clip is still held after two steps and is back after three.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/res/DepthResMgr.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "audio_mgr_fixture.h"

using audiotest::AudioMgrTest;
using engine::AudioSource;
using Vudura::AudioSourceMgrBehaviour;

namespace {

// The routine host that start-up lends to SimpleRoutineMgr.
class RoutineHost : public engine::Component {};

}  // namespace

TEST_F(AudioMgrTest, AnEffectsChannelGoesBackOneFrameAfterItsClip) {
    MakeGlobal();
    std::vector<int> idleAtFinish;
    // Records the used count as seen from inside the callback; the 0 expected later proves that
    // the channel is returned before the callback runs.
    mgr->PlayVoice("Sound/Button", [&] { idleAtFinish.push_back(mgr->UsedCount()); });
    ASSERT_EQ(mgr->UsedCount(), 1);
    AudioSource* channel = mgr->UsedAudioSources()[0];
    EXPECT_EQ(channel->gameObject()->GetName(), "AudioSource");
    EXPECT_EQ(channel->gameObject()->parent(), global);
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_FALSE(channel->loop());
    EXPECT_FLOAT_EQ(channel->volume(), 1.0f);  // no effect volume stored yet
    EXPECT_EQ(channel->clip()->GetPath(), "Sound/Button");

    // The clip lasts 0.5 s; the channel is held 0.5 + 1/60 s.
    Frames(2);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(mgr->UsedCount(), 1);
    EXPECT_TRUE(idleAtFinish.empty());
    Frames(1);
    EXPECT_EQ(mgr->UsedCount(), 0);
    EXPECT_EQ(mgr->UnusedCount(), 1);
    EXPECT_FALSE(channel->clip());
    EXPECT_EQ(idleAtFinish, std::vector<int>{0});

    // Two more seconds pass to show that the callback does not run again.
    Frames(8);
    EXPECT_EQ(idleAtFinish.size(), 1u);
    mgr->PlayVoice("Sound/Button");
    EXPECT_EQ(mgr->UsedAudioSources()[0], channel);
    EXPECT_EQ(EffectChannels(), 1);
}

TEST_F(AudioMgrTest, IdleChannelsAreHandedOutOldestFirst) {
    MakeGlobal();
    mgr->PlayVoice("Sound/Button");     // 0.5 s
    mgr->PlayVoice("Sound/Eliminate");  // 1 s
    const std::vector<AudioSource*> channels = mgr->UsedAudioSources();
    ASSERT_EQ(channels.size(), 2u);
    // At 0.75 s the first channel, held until 0.52 s, is back, while the second is held until 1.02
    // s.
    Frames(3);
    EXPECT_EQ(mgr->UsedCount(), 1);
    mgr->PlayVoice("Sound/Eliminate");
    // The only idle channel now is the first one.
    EXPECT_EQ(mgr->UsedAudioSources().back(), channels[0]);
    // Now at 2.0 s. The second channel came back in the step to 1.25 s; the first, taken again at
    // 0.75 s, was held until 1.77 s and came back last.
    Frames(5);
    EXPECT_EQ(mgr->UsedCount(), 0);
    mgr->PlayVoice("Sound/Button");
    mgr->PlayVoice("Sound/Button");
    // Back in the order they came back: the second channel first, then the first.
    EXPECT_EQ(mgr->UsedAudioSources(), (std::vector<AudioSource*>{channels[1], channels[0]}));
}

TEST_F(AudioMgrTest, ABurstOfEffectsLeavesFiveIdleChannelsAfterTheNextTrim) {
    MakeGlobal();
    Frames(1);  // started at 0.25 s: the trim runs at 5.25 s, 10.25 s, ...
    for (int i = 0; i < 10; ++i) mgr->PlayVoice("Sound/Button");
    EXPECT_EQ(EffectChannels(), 10);
    EXPECT_EQ(mgr->UsedCount(), 10);

    while (engine::Time::time() < 5.0f) Frames(1);
    EXPECT_EQ(mgr->UnusedCount(), 10);
    Frames(1);
    EXPECT_EQ(mgr->UnusedCount(), 5);
    EXPECT_EQ(EffectChannels(), 5);

    // The trim never touches channels in use.
    for (int i = 0; i < 7; ++i) mgr->PlayVoice("Sound/Bgm");
    EXPECT_EQ(EffectChannels(), 7);
    mgr->CheckAudioSourceCount();
    // One step passes, so that a removal carried out later in the frame would show as well.
    Frames(1);
    EXPECT_EQ(EffectChannels(), 7);
    EXPECT_EQ(mgr->UsedCount(), 7);
}

TEST_F(AudioMgrTest, StopAllEffectSilencesWithoutStopping) {
    MakeGlobal();
    mgr->PlayVoice("Sound/Button");
    mgr->PlayVoice("Sound/Eliminate");
    mgr->StopAllEffect();
    for (AudioSource* channel : mgr->UsedAudioSources()) {
        // Only the volume drops. The clips play on, so each channel still reaches the end of its
        // hold and goes back in the usual way.
        EXPECT_TRUE(channel->isPlaying());
        EXPECT_FLOAT_EQ(channel->volume(), 0.0f);
    }
    Frames(5);
    EXPECT_EQ(mgr->UsedCount(), 0);
    // A returned channel is ready to be heard again.
    mgr->PlayVoice("Sound/Button");
    EXPECT_FLOAT_EQ(mgr->UsedAudioSources()[0]->volume(), 1.0f);
}

TEST_F(AudioMgrTest, PlayGlobalSoundEffectCachesUnderGlobalAndSaysHowLongItHolds) {
    MakeGlobal();
    int finished = 0;
    const float hold = mgr->PlayGlobalSoundEffect("Sound/Button", [&] { ++finished; });
    // The hold is the clip length plus one frame: 0.5 + 1/60 s here, and 1 + 1/30 s below after
    // the target rate is halved.
    EXPECT_FLOAT_EQ(hold, 0.5f + 1.0f / 60.0f);
    EXPECT_TRUE(Vudura::DepthResMgr::Ins().HasTag("Global"));
    engine::Time::SetTargetFrameRate(30);
    EXPECT_FLOAT_EQ(mgr->PlayGlobalSoundEffect("Sound/Eliminate"), 1.0f + 1.0f / 30.0f);
    // Restores the rate, which is a global engine setting.
    engine::Time::SetTargetFrameRate(60);
    // At 0.75 s only the first hold, of about 0.52 s, is over; the second lasts 1.03 s, so one
    // channel is still in use.
    Frames(3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(mgr->UsedCount(), 1);
}

TEST_F(AudioMgrTest, AClipThatDoesNotLoadStillEndsAndCallsBack) {
    MakeGlobal();
    engine::ScopedLogCapture log;
    int finished = 0;
    mgr->PlayVoice("Sound/NoSuchSound", [&] { ++finished; });
    EXPECT_TRUE(log.Contains("Sound/NoSuchSound"));
    EXPECT_EQ(mgr->UsedCount(), 1);
    EXPECT_FALSE(mgr->UsedAudioSources()[0]->isPlaying());
    // With no clip to wait for, the channel is back within one step, so a caller waiting for the
    // callback is not left hanging.
    Frames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(mgr->UsedCount(), 0);
}

// Adds the routine host that hall effects need for their ending; the plain effects above work
// without one.
class HallSoundTest : public AudioMgrTest {
protected:
    void SetUp() override {
        AudioMgrTest::SetUp();
        MakeGlobal();
        Vudura::SimpleRoutineMgr::Ins().SetBehaviour(
            engine::GameObject::Create("Routines")->AddComponent<RoutineHost>());
    }
    // Collects callback names in the order they run.
    std::vector<std::string> calls;
};

TEST_F(HallSoundTest, ASecondHallEffectCutsTheFirstShortAndCallsItsCallbackAtOnce) {
    mgr->PlayHallSoundEffect("Sound/Win", [&] { calls.push_back("first"); });  // 1 s
    AudioSource* hall = mgr->HallAudioSource();
    ASSERT_TRUE(hall);
    EXPECT_TRUE(hall->isPlaying());
    // Moves to 0.25 s, so the second effect starts while the first still has most of its 1 s clip
    // to go.
    Frames(1);

    mgr->PlayHallSoundEffect("Sound/Button", [&] { calls.push_back("second"); });  // 0.5 s, until 0.77 s
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    // The stopped channel went back to the queue first, so it is taken again at once.
    EXPECT_EQ(mgr->HallAudioSource(), hall);
    EXPECT_EQ(hall->clip()->GetPath(), "Sound/Button");
    EXPECT_TRUE(hall->isPlaying());
    EXPECT_EQ(mgr->UsedCount(), 1);

    Frames(3);  // 1.0 s
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(mgr->HallAudioSource(), nullptr);
    EXPECT_EQ(mgr->UsedCount(), 0);

    // The first effect's recycling would have come at 1.02 s; it was stopped, so it cannot take
    // the channel away from the effect that holds it now.
    mgr->PlayVoice("Sound/Eliminate");
    EXPECT_EQ(mgr->UsedAudioSources()[0], hall);
    // Moves to 1.5 s, past the 1.02 s at which the stopped effect would have ended. The new effect
    // is held until 2.02 s and must still be playing.
    Frames(2);
    EXPECT_EQ(mgr->UsedCount(), 1);
    EXPECT_TRUE(hall->isPlaying());
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(HallSoundTest, WithoutARoutineHostTheChannelWaitsForTheNextHallEffect) {
    Vudura::SimpleRoutineMgr::Ins().SetBehaviour(nullptr);
    engine::ScopedLogCapture log;
    mgr->PlayHallSoundEffect("Sound/Button", [&] { calls.push_back("first"); });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SimpleRoutineMgr"));
    // Two seconds are far beyond the 0.5 s clip, yet with no routine to end it the effect keeps
    // its channel and its callback stays pending.
    Frames(8);
    EXPECT_TRUE(mgr->HallAudioSource());
    EXPECT_EQ(mgr->UsedCount(), 1);
    EXPECT_TRUE(calls.empty());

    // Starting another hall effect releases the waiting channel and runs the pending callback. A
    // null callback is accepted for the new effect, which now holds the one channel in use.
    mgr->PlayHallSoundEffect("Sound/Button", nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(mgr->UsedCount(), 1);
}

TEST_F(HallSoundTest, AHallEffectOutlivingTheManagerEndsQuietly) {
    mgr->PlayHallSoundEffect("Sound/Button", [&] { calls.push_back("hall"); });
    // The routine host is a separate object and survives this, so the pending ending still comes
    // due without a manager. It must neither fail nor run the callback.
    engine::Destroy(global);
    Frames(4);
    EXPECT_EQ(AudioSourceMgrBehaviour::Ins(), nullptr);
    EXPECT_TRUE(calls.empty());
}
