#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "audio_mgr_fixture.h"

using audiotest::AudioMgrTest;

// An effect played through the manager reaches a real mixer, recorded by SDL's "disk" driver
// into a raw file of 16-bit samples, and its channel still comes back after the clip.
class AudioMgrMixerTest : public AudioMgrTest {
protected:
    void SetUp() override {
        m_file = m_recording.File("mixer.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_file.c_str(), 1);
        AudioMgrTest::SetUp();
        const bool open = engine->GetService<engine::AudioService>().OpenDevice();
        const char* driver = SDL_GetCurrentAudioDriver();
        if (!open || !driver || std::string(driver) != "disk")
            GTEST_SKIP() << "SDL cannot open its disk audio driver here (" << SDL_GetError() << ")";
    }
    void TearDown() override {
        AudioMgrTest::TearDown();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Real-time steps until `done`; false after 10 s (a hang guard, not a speed check).
    bool StepUntil(const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            engine->Step(0.005f);
        }
        return true;
    }

    // Closes the device, which flushes the file, and gives the loudest sample that reached it.
    int RecordedPeak() {
        engine.reset();
        std::ifstream in(m_file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        int peak = 0;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
        return peak;
    }

    testsupport::TempDir m_recording;
    std::string m_file;
};

TEST_F(AudioMgrMixerTest, AnEffectIsHeardAndItsChannelComesBack) {
    MakeGlobal();
    bool finished = false;
    mgr->PlayVoice("Sound/Button", [&] { finished = true; });
    engine::AudioSource* channel = mgr->UsedAudioSources().at(0);
    EXPECT_TRUE(channel->isPlaying());
    ASSERT_TRUE(StepUntil([&] { return finished; })) << "the channel never came back";
    EXPECT_EQ(mgr->UsedCount(), 0);
    // The tone is at half of full scale; the mixer may scale it, but not to a whisper.
    EXPECT_GT(RecordedPeak(), 4000);
}
