/*
 * Checks that MusicMgr only passes calls on to the live AudioSourceMgrBehaviour and does nothing
 * when there is none, whether it never existed or was destroyed. CallEverything makes the same
 * round of calls in both of those situations, so they are held to the same result: a hold time of
 * zero, and no callback even after enough frames for the clips to end. The middle test goes
 * through the calls one by one with a manager present and looks at the channel or music source
 * each one affects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/audio/MusicMgr.h"
#include "framework/audio/MusicResPathConstants.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/LocalMsgIdConstants.h"
#include "framework/messaging/MessageDef.h"
#include "audio_mgr_fixture.h"

using audiotest::AudioMgrTest;
using engine::AudioSource;
using Vudura::AudioSourceMgrBehaviour;
using Vudura::MusicMgr;

namespace {

// Every facade call once, with callbacks that count.
float CallEverything(int& callbacks) {
    // One shared counter serves all four calls that take a callback, since the tests expect none
    // of them to run.
    auto count = [&callbacks] { ++callbacks; };
    MusicMgr& music = MusicMgr::Ins();
    music.PlayBgm("Sound/Bgm", 1.0f);
    music.PlayLoseOAndWin("Sound/Win");
    music.PlayVoice("Sound/Button", count);
    const float hold = music.PlayGlobalSoundEffect("Sound/Button", count);
    music.PlayHallSoundEffect("Sound/Button", count);
    music.PlayBattleSoundEffect("Sound/Button", count);
    music.PlayButtonSoundEffect1();
    music.PlayButtonSoundEffect2();
    music.StopAllEffect();
    music.StopBgm("Sound/Bgm");
    // The hold time is the only value the facade returns, and it is 0 when no manager answers.
    return hold;
}

}  // namespace

TEST_F(AudioMgrTest, WithoutTheAudioManagerTheFacadeDoesNothing) {
    // Creates the global object without the audio manager on it.
    MakeGlobal(false);
    int callbacks = 0;
    EXPECT_EQ(CallEverything(callbacks), 0.0f);
    // Long enough for the short clip to have ended, so a callback that was merely delayed would be
    // counted too.
    Frames(8);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(global->childCount(), 0);
    EXPECT_EQ(engine::GameObject::Find("Bgm"), nullptr);
    const auto* audio = engine->FindService<engine::AudioService>();
    // The audio service may not have been created at all, which also counts as silence.
    EXPECT_TRUE(!audio || audio->ActiveCount() == 0);
}

TEST_F(AudioMgrTest, TheFacadeForwardsToTheLiveManager) {
    MakeGlobal();
    MusicMgr& music = MusicMgr::Ins();
    AudioSource* bgm = mgr->BgmSource();

    music.PlayBgm("Sound/Bgm", 1.0f);
    EXPECT_EQ(bgm->clip()->GetPath(), "Sound/Bgm");
    EXPECT_TRUE(bgm->loop());
    // The result music takes over the same source as the background music: it replaces the clip
    // and turns looping off.
    music.PlayLoseOAndWin("Sound/Win");
    EXPECT_EQ(bgm->clip()->GetPath(), "Sound/Win");
    EXPECT_FALSE(bgm->loop());
    music.StopBgm("");
    EXPECT_FALSE(bgm->isPlaying());

    struct Case {
        const char* name;
        std::function<void()> call;
        const char* clip;  // what the new effect channel plays; null: nothing plays
    };
    // The hall effect appears once only. A second one would first release the channel of the
    // first, and the used count would not rise.
    const Case cases[] = {
        {"PlayVoice", [&] { music.PlayVoice("Sound/Eliminate"); }, "Sound/Eliminate"},
        {"PlayGlobalSoundEffect", [&] { music.PlayGlobalSoundEffect("Sound/Button"); }, "Sound/Button"},
        {"PlayHallSoundEffect", [&] { music.PlayHallSoundEffect("Sound/Button", nullptr); }, "Sound/Button"},
        {"PlayButtonSoundEffect1", [&] { music.PlayButtonSoundEffect1(); }, Vudura::MusicResPathConstants::BUTTON3},
        {"PlayButtonSoundEffect2", [&] { music.PlayButtonSoundEffect2(); }, Vudura::MusicResPathConstants::BUTTON2},
        {"PlayBattleSoundEffect", [&] { music.PlayBattleSoundEffect("Sound/Button"); }, nullptr},
    };
    for (const Case& c : cases) {
        // No frame runs inside the loop, so channels from earlier cases stay in use and only the
        // change in the count matters.
        const int before = mgr->UsedCount();
        c.call();
        if (!c.clip) {
            // Battle effects take no channel even with a live manager.
            EXPECT_EQ(mgr->UsedCount(), before) << c.name;
            continue;
        }
        ASSERT_EQ(mgr->UsedCount(), before + 1) << c.name;
        // The channel handed out last is at the back of the list.
        AudioSource* channel = mgr->UsedAudioSources().back();
        EXPECT_EQ(channel->clip()->GetPath(), c.clip) << c.name;
        EXPECT_TRUE(channel->isPlaying()) << c.name;
    }
    EXPECT_FLOAT_EQ(music.PlayGlobalSoundEffect("Sound/Button"), 0.5f + 1.0f / 60.0f);
    music.StopAllEffect();
    for (AudioSource* channel : mgr->UsedAudioSources()) EXPECT_FLOAT_EQ(channel->volume(), 0.0f);
}

TEST_F(AudioMgrTest, ADestroyedManagerLeavesNoHandlersBehind) {
    MakeGlobal();
    // Shows that the manager had subscribed, so the 0 after its destruction really means that it
    // unsubscribed.
    ASSERT_EQ(Vudura::EventMsgMgr::Ins().HandlerCount(Vudura::MessageDef::CHANGE_VOLUME), 1u);
    engine::Destroy(mgr);
    Frames(1);
    EXPECT_EQ(AudioSourceMgrBehaviour::Ins(), nullptr);
    EXPECT_EQ(Vudura::EventMsgMgr::Ins().HandlerCount(Vudura::MessageDef::CHANGE_VOLUME), 0u);

    // A volume change from the settings screen after that reaches no one.
    Vudura::LocalMsgMgrBehaviour::Ins()->SendAsynLocalMsg(Vudura::LocalMsgIdConstants::BGM_VOLUMN_CHANGED, 0.5f);
    // The message is sent asynchronously, so a frame passes to let it be delivered before the
    // check.
    Frames(1);
    // The new volume was not stored, because the handler that would have acted on the message went
    // with the manager.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("BGM_KEY"));
    int callbacks = 0;
    EXPECT_EQ(CallEverything(callbacks), 0.0f);
    Frames(4);
    EXPECT_EQ(callbacks, 0);
}
