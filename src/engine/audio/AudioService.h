#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Object.h"
#include "engine/res/AudioClip.h"

namespace engine {

class AudioSource;

// The sound device of one engine and the bookkeeping of every playing source.
//
// With a window the mixer opens on the first Play (44.1 kHz stereo); when the system has no
// sound device, one line is logged and SDL's "dummy" driver stands in, so the game runs the same,
// silently. Headless engines touch no SDL audio at all unless OpenDevice() is called (tests of
// the real mixer do): clips still "play" for their length in unscaled time, so tests and the bot
// see the same isPlaying a player would.
//
// Effects play on mixer channels (decoded once per clip and cached); streamed sources share the
// one music stream, decoded as it plays. A source on the mixer stops playing when the mixer says
// its sound ended; a source without one (headless, or a clip that does not decode) when its
// clip's length has passed.
class AudioService final : public EngineService {
public:
    static constexpr int FREQUENCY = 44100;
    static constexpr int INITIAL_CHANNELS = 16;
    // The mixer's channel table grows by doubling up to this; beyond it new effects are dropped.
    static constexpr int MAX_CHANNELS = 256;

    AudioService();
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // Opens the mixer now if it is not open yet. True when a mixer is open, real or dummy.
    bool OpenDevice();
    bool HasMixer() const { return m_mixerOpen; }
    // True when nothing reaches a loudspeaker: no mixer, or the dummy driver.
    bool IsSilent() const { return !m_mixerOpen || m_dummyDriver; }
    // Mixer channels allocated so far.
    int ChannelCount() const { return static_cast<int>(m_channelOwners.size()); }
    // Clips decoded and kept for effects.
    int CachedClipCount() const { return static_cast<int>(m_chunks.size()); }

    // How many sources are playing or paused.
    int ActiveCount() const { return static_cast<int>(m_active.size()); }

    // Takes the mixer's reports of finished sounds and advances every playing source's clock by
    // the frame's unscaled time.
    void OnPreUpdate() override;

    // Source side.
    void Start(AudioSource& source);
    void Stop(AudioSource& source);
    void Pause(AudioSource& source);
    void Resume(AudioSource& source);
    void ApplyVolume(AudioSource& source);

private:
    bool TryOpen(const char* driver);
    void CloseMixer();
    // Decoded once per clip and kept while the clip lives; null when the bytes do not decode.
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    int FreeChannel();
    void StartOnChannel(AudioSource& source);
    void StartOnMusic(AudioSource& source);
    void ReleaseVoice(AudioSource& source);
    void CollectFinished();
    void DropUnusedChunks();
    bool OwnsChannel(const AudioSource& source) const;
    bool OwnsMusic(const AudioSource& source) const;

    struct CachedChunk {
        std::weak_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };

    bool m_triedOpen = false;
    bool m_mixerOpen = false;
    bool m_dummyDriver = false;
    std::vector<Ref<AudioSource>> m_active;
    // Which source each mixer channel plays for; null when the channel is free.
    std::vector<AudioSource*> m_channelOwners;
    AudioSource* m_musicOwner = nullptr;
    Mix_Music* m_music = nullptr;
    // The stream reads its bytes as it plays: the clip stays alive as long as the stream.
    std::shared_ptr<AudioClip> m_musicClip;
    std::unordered_map<const AudioClip*, CachedChunk> m_chunks;
};

}  // namespace engine
