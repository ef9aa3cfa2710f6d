#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/AudioClip.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "framework/audio/MusicResPathConstants.h"
#include "game/core/AduioPathConstant.h"

namespace game {
namespace {

using engine::AudioClip;
using engine::AudioService;
using engine::AudioSource;
using engine::LogLevel;

enum class Role { Music, Effect };

struct SoundCase {
    const char* path;
    Role role;
};

// Every sound the game or the framework plays. The login screens' hall music is never played
// in this game, so it is not shipped.
const SoundCase kSounds[] = {
    {AduioPathConstant::ADUIO_BGM_PATH, Role::Music},
    {AduioPathConstant::ADUIO_BUTTON_PATH, Role::Effect},
    {AduioPathConstant::ADUIO_ELIMINATE_PATH, Role::Effect},
    {AduioPathConstant::ADUIO_WIN_PATH, Role::Effect},
    {AduioPathConstant::ADUIO_LOSE_PATH, Role::Effect},
    {AduioPathConstant::ADUIO_ITEM_PATH, Role::Effect},
    {AduioPathConstant::ADUIO_TICK_PATH, Role::Effect},
    {AduioPathConstant::ADUIO_WRONG_PATH, Role::Effect},
    {Vudura::MusicResPathConstants::BUTTON1, Role::Effect},
    {Vudura::MusicResPathConstants::BUTTON2, Role::Effect},
    {Vudura::MusicResPathConstants::BUTTON3, Role::Effect},
};

// The music loops under a whole level, so a short one repeats audibly; an effect holds an
// effect channel for its length and must be over before the next tap.
constexpr float MIN_MUSIC_SECONDS = 30.0f;
constexpr float MAX_EFFECT_SECONDS = 4.0f;

// SDL reads its audio driver from the environment; the choice must not outlive the test.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    ~ScopedAudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;
};

// The shipped sounds read through the engine's store and played on the real mixer, so a file
// whose headers read but whose audio does not decode is caught too. The mixer decodes as it
// would for a player; SDL's dummy driver stands in for the sound card and discards the output.
TEST(SoundAssetsTest, EverySoundTheGameNamesShipsAndDecodesAtAPlayableLength) {
    const ScopedAudioDriver driver("dummy");
    engine::Engine engine;
    engine.GetService<engine::Resources>().SetRoot(CUBEPAIRS_ASSET_DIR);
    const bool mixer = engine.GetService<AudioService>().OpenDevice();
    engine::ScopedLogCapture log;

    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.path);
        std::shared_ptr<AudioClip> clip = engine.GetService<engine::Resources>().Load<AudioClip>(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->format(), AudioClip::Format::OggVorbis);
        EXPECT_EQ(clip->frequency(), AudioService::FREQUENCY) << "the mixer would resample it at every play";
        if (c.role == Role::Music) {
            EXPECT_GE(clip->length(), MIN_MUSIC_SECONDS);
            EXPECT_TRUE(clip->channels() == 1 || clip->channels() == 2) << clip->channels();
        } else {
            EXPECT_GT(clip->length(), 0.0f);
            EXPECT_LT(clip->length(), MAX_EFFECT_SECONDS);
            EXPECT_EQ(clip->channels(), 1);
        }

        if (!mixer) continue;
        AudioSource* source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetStreamed(c.role == Role::Music);
        source->SetClip(clip);
        source->Play();
        EXPECT_FALSE(log.Contains(LogLevel::Warning, c.path)) << "the mixer could not play it";
        source->Stop();
    }
    if (!mixer) GTEST_SKIP() << "no mixer here, not even SDL's dummy driver: lengths checked, decoding not";
}

}  // namespace
}  // namespace game
