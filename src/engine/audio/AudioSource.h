#pragma once

#include <memory>
#include <string>

#include "engine/res/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioService;

// Plays one clip at a time on the scene object it sits on. Effects go to the mixer's channels;
// a source marked streamed plays through the one music stream instead (decoded as it plays,
// for long looping music; starting another streamed source stops this one).
//
// A clip plays from Play() until it ends (looping ones until stopped): on the mixer until the
// mixer has played it out, without one (headless) for its length in unscaled time. Pausing the
// game's time scale does not stop sound; Pause() holds the clip where it is. Destroying or
// disabling a playing source stops its sound.
class AudioSource final : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    // Changing the clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return m_loop; }
    // A sound already on the mixer keeps the loop count it started with; the next Play() and
    // the engine's clock follow the new setting.
    void SetLoop(bool loop);
    float volume() const { return m_volume; }
    void SetVolume(float volume);  // clamped to 0..1; applies at once to a playing sound
    bool mute() const { return m_mute; }
    void SetMute(bool mute);
    // Plays when first enabled (and on each later enable) when a clip is set.
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_playOnAwake = playOnAwake; }
    bool streamed() const { return m_streamed; }
    // Takes effect at the next Play().
    void SetStreamed(bool streamed) { m_streamed = streamed; }

    // From the start, also when already playing. Without a clip it logs and does nothing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // True from Play() until the clip ends or is stopped, false while paused.
    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_playing && m_paused; }
    // Seconds into the clip (within the current pass of a looping one).
    float time() const { return static_cast<float>(m_time); }

    // The volume the mixer is given: 0 when muted.
    float EffectiveVolume() const { return m_mute ? 0.0f : m_volume; }

    std::string TypeName() const override { return "AudioSource"; }
    // "clip" (resource path), "loop", "volume", "mute", "playOnAwake", "streamed".
    void Deserialize(const PropertyReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    friend class AudioService;

    AudioService* Service(bool create) const;

    std::shared_ptr<AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    bool m_mute = false;
    bool m_playOnAwake = false;
    bool m_streamed = false;

    // Kept by the audio service.
    bool m_playing = false;
    bool m_paused = false;
    double m_time = 0.0;
    int m_channel = -1;         // mixer channel, -1 when none
    bool m_onMusic = false;     // holds the music stream
    bool m_musicVoice = false;  // and the mixer is playing it
};

}  // namespace engine
