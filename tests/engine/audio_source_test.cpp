#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/res/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A mono 16-bit 44.1 kHz WAV of a 440 Hz tone at half of full scale.
std::shared_ptr<AudioClip> ToneClip(double seconds) {
    const std::uint32_t rate = 44100;
    const auto frames = std::uint32_t(seconds * rate);
    std::vector<std::uint8_t> b;
    for (char c : std::string("RIFF")) b.push_back(std::uint8_t(c));
    Put32(b, 36 + frames * 2);
    for (char c : std::string("WAVEfmt ")) b.push_back(std::uint8_t(c));
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, rate);
    Put32(b, rate * 2);
    Put16(b, 2);
    Put16(b, 16);
    for (char c : std::string("data")) b.push_back(std::uint8_t(c));
    Put32(b, frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2.0 * M_PI * 440.0 * double(i) / rate);
        Put16(b, std::uint16_t(std::int16_t(std::lround(v * 32767.0))));
    }
    return AudioClip::Parse("Sound/Tone", std::move(b));
}

AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const char* name = "Speaker") {
    AudioSource* source = GameObject::Create(name)->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    return source;
}

}  // namespace

// ---- Headless: no device, the engine's clock decides when a clip is over.

class AudioHeadlessTest : public ::testing::Test {
protected:
    Engine engine;
    std::shared_ptr<AudioClip> halfSecond = ToneClip(0.5);
};

TEST_F(AudioHeadlessTest, AClipPlaysForItsLengthInUnscaledTime) {
    ASSERT_NE(halfSecond, nullptr);
    ASSERT_FLOAT_EQ(halfSecond->length(), 0.5f);
    AudioSource* source = MakeSource(halfSecond);
    Time::SetTimeScale(0.0f);  // a paused game still hears its sounds out
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    engine.StepFrames(4, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
    engine.Step(0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(engine.GetService<AudioService>().ActiveCount(), 0);
    EXPECT_FALSE(engine.GetService<AudioService>().HasMixer());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a headless engine touches no SDL audio";
}

TEST_F(AudioHeadlessTest, ALoopingClipPlaysUntilStopped) {
    AudioSource* source = MakeSource(halfSecond);
    source->SetLoop(true);
    source->Play();
    engine.StepFrames(12, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f) << "time runs within the current pass";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    engine.Step(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioHeadlessTest, PauseHoldsTheClipWhereItIs) {
    AudioSource* source = MakeSource(halfSecond);
    source->Play();
    engine.StepFrames(2, 0.1f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    engine.StepFrames(10, 0.1f);
    EXPECT_TRUE(source->isPaused()) << "a paused clip never runs out";
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    engine.StepFrames(2, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    engine.Step(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioHeadlessTest, PlayAgainRestartsFromTheBeginning) {
    AudioSource* source = MakeSource(halfSecond);
    source->Play();
    engine.StepFrames(4, 0.1f);
    source->Play();
    EXPECT_EQ(source->time(), 0.0f);
    engine.StepFrames(4, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(engine.GetService<AudioService>().ActiveCount(), 1);
}

TEST_F(AudioHeadlessTest, DestroyingOrDisablingAPlayingSourceStopsIt) {
    AudioSource* kept = MakeSource(halfSecond, "Kept");
    AudioSource* disabled = MakeSource(halfSecond, "Disabled");
    AudioSource* destroyed = MakeSource(halfSecond, "Destroyed");
    kept->SetLoop(true);
    kept->Play();
    disabled->Play();
    destroyed->Play();
    AudioService& audio = engine.GetService<AudioService>();
    EXPECT_EQ(audio.ActiveCount(), 3);
    disabled->SetEnabled(false);
    EXPECT_FALSE(disabled->isPlaying());
    Destroy(destroyed->gameObject());
    engine.Step(0.1f);
    EXPECT_EQ(audio.ActiveCount(), 1);
    engine.StepFrames(10, 0.1f);  // nothing may still point at the freed source
    EXPECT_TRUE(kept->isPlaying());
}

TEST_F(AudioHeadlessTest, PlayOnAwakeIsOffByDefaultAndPlaysWhenEnabled) {
    AudioSource* quiet = MakeSource(halfSecond, "Quiet");
    EXPECT_FALSE(quiet->playOnAwake());
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    EXPECT_FALSE(quiet->isPlaying());

    GameObject* go = GameObject::Create("Awake");
    go->SetActive(false);
    AudioSource* eager = go->AddComponent<AudioSource>();
    eager->SetClip(halfSecond);
    eager->SetPlayOnAwake(true);
    EXPECT_FALSE(eager->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(eager->isPlaying());
}

TEST_F(AudioHeadlessTest, OneMusicStreamAtATime) {
    AudioSource* first = MakeSource(halfSecond, "Music1");
    AudioSource* second = MakeSource(halfSecond, "Music2");
    AudioSource* effect = MakeSource(halfSecond, "Effect");
    first->SetStreamed(true);
    second->SetStreamed(true);
    first->SetLoop(true);
    first->Play();
    effect->Play();
    second->Play();
    EXPECT_FALSE(first->isPlaying()) << "the new music replaces the old";
    EXPECT_TRUE(second->isPlaying());
    EXPECT_TRUE(effect->isPlaying()) << "effects do not share the music stream";
    first->Play();
    EXPECT_FALSE(second->isPlaying());
}

TEST_F(AudioHeadlessTest, ChangingTheClipStopsTheOnePlaying) {
    AudioSource* source = MakeSource(halfSecond);
    source->Play();
    source->SetClip(ToneClip(1.0));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    engine.StepFrames(9, 0.1f);
    EXPECT_TRUE(source->isPlaying()) << "the new clip's length counts";
}

TEST_F(AudioHeadlessTest, PlayWithoutAClipIsLoggedAndDoesNothing) {
    ScopedLogCapture log;
    AudioSource* source = MakeSource(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip"));
}

TEST_F(AudioHeadlessTest, VolumeIsClampedAndMuteSilences) {
    AudioSource* source = MakeSource(halfSecond);
    source->SetVolume(1.5f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_EQ(source->volume(), 0.0f);
    source->SetVolume(0.6f);
    source->SetMute(true);
    EXPECT_EQ(source->EffectiveVolume(), 0.0f);
    EXPECT_EQ(source->volume(), 0.6f) << "muting keeps the volume for later";
    source->SetMute(false);
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.6f);
}

// ---- The real mixer, recorded through SDL's "disk" driver into a raw file of 16-bit stereo.

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_file = m_dir.File("mixer.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_file.c_str(), 1);
        m_engine = std::make_unique<Engine>();
        m_audio = &m_engine->GetService<AudioService>();
        const bool open = m_audio->OpenDevice();
        const char* driver = SDL_GetCurrentAudioDriver();
        if (!open || !driver || std::string(driver) != "disk")
            GTEST_SKIP() << "SDL cannot open its disk audio driver here (" << SDL_GetError() << ")";
    }

    void TearDown() override {
        m_engine.reset();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Steps the engine in real time until `done`; false if it never happens (a hang guard, not a
    // speed check).
    bool StepUntil(const std::function<bool()>& done, double limitSeconds = 10.0) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limitSeconds)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_engine->Step(0.005f);
        }
        return true;
    }
    void StepFor(double seconds) {
        const auto start = std::chrono::steady_clock::now();
        StepUntil([&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds; });
    }

    // Closes the device (which flushes the file) and reads back what reached it.
    std::vector<std::int16_t> Recorded() {
        m_engine.reset();
        std::ifstream in(m_file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    static int Peak(const std::vector<std::int16_t>& samples, size_t from = 0) {
        int peak = 0;
        for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(int(samples[i])));
        return peak;
    }

    // Seconds from the first to the last sample louder than a whisper.
    static double AudibleSpan(const std::vector<std::int16_t>& samples) {
        size_t first = samples.size(), last = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            if (std::abs(int(samples[i])) < 1000) continue;
            first = std::min(first, i);
            last = i;
        }
        return first > last ? 0.0 : double(last - first) / 2.0 / AudioService::FREQUENCY;
    }

    testsupport::TempDir m_dir;
    std::string m_file;
    std::unique_ptr<Engine> m_engine;
    AudioService* m_audio = nullptr;
};

TEST_F(AudioMixerTest, AnEffectReachesTheDeviceAndEndsWhenTheMixerIsDone) {
    AudioSource* source = MakeSource(ToneClip(0.2));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(StepUntil([&] { return !source->isPlaying(); })) << "the channel never reported its end";
    const std::vector<std::int16_t> samples = Recorded();
    EXPECT_GT(Peak(samples), 12000) << "a half-scale tone at full volume";
    EXPECT_NEAR(AudibleSpan(samples), 0.2, 0.02);
}

TEST_F(AudioMixerTest, AMutedEffectPlaysItsLengthInSilence) {
    AudioSource* source = MakeSource(ToneClip(0.1));
    source->SetMute(true);
    source->Play();
    EXPECT_TRUE(StepUntil([&] { return !source->isPlaying(); }));
    EXPECT_LT(Peak(Recorded()), 50);
}

TEST_F(AudioMixerTest, VolumeChangesApplyToASoundAlreadyPlaying) {
    AudioSource* source = MakeSource(ToneClip(0.05));
    source->SetLoop(true);
    source->SetVolume(0.0f);
    source->Play();
    StepFor(0.2);
    EXPECT_TRUE(source->isPlaying()) << "a looping effect keeps its channel past the clip's length";
    source->SetVolume(1.0f);
    StepFor(0.2);
    source->Stop();
    EXPECT_GT(Peak(Recorded()), 12000);
}

TEST_F(AudioMixerTest, StreamedMusicReachesTheDeviceAndEnds) {
    AudioSource* music = MakeSource(ToneClip(0.2));
    music->SetStreamed(true);
    music->Play();
    EXPECT_TRUE(StepUntil([&] { return !music->isPlaying(); })) << "the music stream never reported its end";
    EXPECT_GT(Peak(Recorded()), 12000);
}

TEST_F(AudioMixerTest, DestroyingAPlayingSourceSilencesIt) {
    AudioSource* source = MakeSource(ToneClip(0.05));
    source->SetLoop(true);
    source->Play();
    StepFor(0.2);
    Destroy(source->gameObject());
    m_engine->Step(0.005f);
    EXPECT_EQ(m_audio->ActiveCount(), 0);
    StepFor(0.5);
    const std::vector<std::int16_t> samples = Recorded();
    ASSERT_GT(samples.size(), size_t(AudioService::FREQUENCY));  // stereo: half a second and more
    EXPECT_GT(Peak(samples), 12000) << "it did play before";
    // The last twentieth of a second was mixed well after the halt.
    EXPECT_EQ(Peak(samples, samples.size() - size_t(AudioService::FREQUENCY / 10)), 0);
}

TEST_F(AudioMixerTest, ChannelsGrowAsNeededAndAClipIsDecodedOnce) {
    const std::shared_ptr<AudioClip> clip = ToneClip(1.0);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < AudioService::INITIAL_CHANNELS + 4; ++i) sources.push_back(MakeSource(clip));
    for (AudioSource* s : sources) s->Play();
    EXPECT_GE(m_audio->ChannelCount(), AudioService::INITIAL_CHANNELS + 4);
    EXPECT_EQ(m_audio->CachedClipCount(), 1);
    m_engine->Step(0.005f);
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
    const int channels = m_audio->ChannelCount();
    sources.front()->Stop();
    sources.back()->Stop();
    AudioSource* late = MakeSource(clip);
    late->Play();
    EXPECT_TRUE(late->isPlaying());
    EXPECT_EQ(m_audio->ChannelCount(), channels) << "a freed channel is reused";
}

// ---- Opening the device: lazily on the first Play of a windowed engine, with one fallback.

namespace {

// A front end that is not headless but has no window: enough for the audio service to act as in
// the game.
class WindowlessFrontEnd final : public Backend {
public:
    bool IsHeadless() const override { return false; }
    bool PollEvents() override { return true; }
    void Present() override {}
    double WallClock() const override { return 0.0; }
    void WaitForNextFrame(double, int) override {}
};

}  // namespace

TEST(AudioDeviceTest, OpensOnFirstPlayAndFallsBackToTheDummyDriverWithOneLine) {
    // A driver that does not exist fails the same way a machine without sound does.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        EngineConfig config;
        config.backend = std::make_unique<WindowlessFrontEnd>();
        Engine engine(std::move(config));
        ScopedLogCapture log;
        AudioService& audio = engine.GetService<AudioService>();
        EXPECT_FALSE(audio.HasMixer()) << "nothing opens before a sound is played";
        AudioSource* first = MakeSource(ToneClip(0.1));
        first->Play();
        MakeSource(ToneClip(0.1))->Play();
        engine.StepFrames(3, 0.01f);
        if (!audio.HasMixer()) {
            unsetenv("SDL_AUDIODRIVER");
            GTEST_SKIP() << "SDL has no dummy audio driver here";
        }
        EXPECT_TRUE(audio.IsSilent());
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
        EXPECT_EQ(log.Lines().size(), 1u) << "exactly one line for the missing device";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "dummy"));
        EXPECT_TRUE(first->isPlaying());
    }
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the engine's end closes the device";
}
