/*
 * Holds a source's settings and passes playback requests to the audio service of the current
 * engine, which keeps the playing state, the clock and the mixer voice. Settings are stored here
 * first; only a playing source sends a volume or mute change on. Enabling, disabling and
 * destroying go through the same Play and Stop that game code calls.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/PropertyReader.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"

namespace engine {

AudioSource::~AudioSource() {
    // Normally stopped by OnDestroy; a source freed some other way must not stay listed.
    if (m_playing)
        if (AudioService* s = Service(false)) s->Stop(*this);
}

// Null when no engine is current, so callers check the result. Only Play passes true; stopping or
// adjusting a sound has no need to bring a service into being.
AudioService* AudioSource::Service(bool create) const {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    return create ? &engine->GetService<AudioService>() : engine->FindService<AudioService>();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip) return;
    // Stopped while the old clip is still held, so its voice is released before the clip can be
    // freed.
    if (m_playing) Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) { m_loop = loop; }

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    // The service reads EffectiveVolume back from this source, so the field is set first. A silent
    // source needs no call: the next start hands the mixer the volume.
    if (m_playing)
        if (AudioService* s = Service(false)) s->ApplyVolume(*this);
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    if (m_playing)
        if (AudioService* s = Service(false)) s->ApplyVolume(*this);
}

void AudioSource::Play() {
    if (!m_clip) {
        Log::Warning("AudioSource on " + (gameObject() ? gameObject()->Path() : std::string("?")) +
                     ": no clip to play");
        return;
    }
    if (AudioService* s = Service(true)) s->Start(*this);
}

void AudioSource::Stop() {
    if (AudioService* s = Service(false)) {
        s->Stop(*this);
        return;
    }
    // Without a service there is no voice to release, only the state to reset.
    m_playing = false;
    m_paused = false;
    m_time = 0.0;
}

void AudioSource::Pause() {
    if (AudioService* s = Service(false)) s->Pause(*this);
}

void AudioSource::UnPause() {
    if (AudioService* s = Service(false)) s->Resume(*this);
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
    if (m_playing) Stop();
}

void AudioSource::OnDestroy() {
    if (m_playing) Stop();
}

// Each current value is passed as the fallback for its property. An empty clip path leaves the
// clip as it is.
void AudioSource::Deserialize(const PropertyReader& reader) {
    m_loop = reader.GetBool("loop", m_loop);
    m_volume = std::clamp(reader.GetFloat("volume", m_volume), 0.0f, 1.0f);
    m_mute = reader.GetBool("mute", m_mute);
    m_playOnAwake = reader.GetBool("playOnAwake", m_playOnAwake);
    m_streamed = reader.GetBool("streamed", m_streamed);
    const std::string path = reader.GetString("clip");
    if (path.empty()) return;
    if (Resources* store = Resources::Current()) {
        // A missing clip is logged by the store; the source then simply has none.
        m_clip = store->Load<AudioClip>(path);
    }
}

}  // namespace engine
