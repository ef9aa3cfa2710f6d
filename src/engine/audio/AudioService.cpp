#include "engine/audio/AudioService.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// The mixer is one per process and reports finished sounds on its own thread, through plain
// function pointers: the reports land in these flags and the main thread collects them once a
// frame (and before it hands a channel out again).
std::array<std::atomic<bool>, AudioService::MAX_CHANNELS> g_channelFinished{};
std::atomic<bool> g_musicFinished{false};
// The service whose mixer is open (main thread only); a second engine's service stays timed only.
const AudioService* g_mixerOwner = nullptr;

void OnChannelFinished(int channel) {
    if (channel >= 0 && channel < AudioService::MAX_CHANNELS)
        g_channelFinished[size_t(channel)].store(true, std::memory_order_release);
}

void OnMusicFinished() { g_musicFinished.store(true, std::memory_order_release); }

std::string SdlError() {
    const char* error = SDL_GetError();
    return error && *error ? error : "unknown SDL error";
}

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool IsPlayingSource(const AudioSource& s) { return s.isPlaying() || s.isPaused(); }

}  // namespace

AudioService::AudioService() {
    Engine* engine = Engine::Current();
    // Without a window there is nobody to hear it: no SDL audio unless asked for by name.
    m_triedOpen = !engine || engine->GetBackend().IsHeadless();
}

AudioService::~AudioService() {
    // Sources outlive the service when the engine shuts down: leave them stopped, not pointing here.
    for (Ref<AudioSource>& ref : m_active) {
        if (AudioSource* s = ref.Get()) {
            s->m_playing = false;
            s->m_paused = false;
            s->m_channel = -1;
            s->m_onMusic = false;
            s->m_musicVoice = false;
        }
    }
    m_active.clear();
    CloseMixer();
}

bool AudioService::OpenDevice() {
    if (m_mixerOpen) return true;
    if (g_mixerOwner) {
        if (!m_triedOpen) Log::Warning("Audio: another engine holds the sound device; this one plays silently");
        m_triedOpen = true;
        return false;
    }
    m_triedOpen = true;
    if (TryOpen(nullptr)) return true;
    const std::string why = SdlError();
    if (TryOpen("dummy")) {
        Log::Warning("Audio: no sound device (" + why + "); playing silently through SDL's dummy driver");
        return true;
    }
    Log::Warning("Audio: no sound device (" + why + ") and no dummy driver; sounds are only timed");
    return false;
}

bool AudioService::TryOpen(const char* driver) {
    // An override beats SDL_AUDIODRIVER from the environment, which is what failed; it is taken
    // back at once so the next engine starts from the system's choice again.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised) return false;
    if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The Ogg decoder loads on demand; asking now reports a missing one once, not at every clip.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning("Audio: no Ogg Vorbis decoder (" + SdlError() + "); Ogg clips play silently");
    for (auto& flag : g_channelFinished) flag.store(false);
    g_musicFinished.store(false);
    Mix_ChannelFinished(OnChannelFinished);
    Mix_HookMusicFinished(OnMusicFinished);
    m_channelOwners.assign(size_t(Mix_AllocateChannels(INITIAL_CHANNELS)), nullptr);
    const char* current = SDL_GetCurrentAudioDriver();
    m_dummyDriver = current && std::strcmp(current, "dummy") == 0;
    m_mixerOpen = true;
    g_mixerOwner = this;
    return true;
}

void AudioService::CloseMixer() {
    if (!m_mixerOpen) return;
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    m_music = nullptr;
    m_musicClip.reset();
    for (auto& [key, cached] : m_chunks)
        if (cached.chunk) Mix_FreeChunk(cached.chunk);
    m_chunks.clear();
    m_channelOwners.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_mixerOpen = false;
    if (g_mixerOwner == this) g_mixerOwner = nullptr;
}

Mix_Chunk* AudioService::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = m_chunks.find(clip.get());
    if (it != m_chunks.end()) {
        if (it->second.clip.lock() == clip) return it->second.chunk;
        // An earlier clip at the same address is gone; nothing plays its chunk any more.
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        m_chunks.erase(it);
    }
    const std::vector<std::uint8_t>& bytes = clip->encodedData();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    // Kept even when null, so a clip that does not decode is reported once, not at every play.
    if (!chunk) Log::Warning("Audio: cannot decode " + clip->GetPath() + " (" + SdlError() + "); it plays silently");
    m_chunks[clip.get()] = CachedChunk{clip, chunk};
    return chunk;
}

void AudioService::DropUnusedChunks() {
    for (auto it = m_chunks.begin(); it != m_chunks.end();) {
        if (it->second.clip.expired()) {
            if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
            it = m_chunks.erase(it);
        } else {
            ++it;
        }
    }
}

bool AudioService::OwnsChannel(const AudioSource& source) const {
    return source.m_channel >= 0 && size_t(source.m_channel) < m_channelOwners.size() &&
           m_channelOwners[size_t(source.m_channel)] == &source;
}

bool AudioService::OwnsMusic(const AudioSource& source) const {
    return m_mixerOpen && source.m_musicVoice && m_musicOwner == &source;
}

void AudioService::Start(AudioSource& source) {
    if (!m_triedOpen) OpenDevice();
    // Reports of sounds that ended before now belong to their old owners, not to this play.
    CollectFinished();
    ReleaseVoice(source);
    if (source.m_streamed && m_musicOwner && m_musicOwner != &source) {
        // One music stream: the new music replaces the old, whose source stops.
        Stop(*m_musicOwner);
    }
    source.m_playing = true;
    source.m_paused = false;
    source.m_time = 0.0;
    const bool listed = std::any_of(m_active.begin(), m_active.end(),
                                    [&](const Ref<AudioSource>& r) { return r.Get() == &source; });
    if (!listed) m_active.emplace_back(&source);
    if (source.m_streamed) {
        m_musicOwner = &source;
        source.m_onMusic = true;
    }
    if (!m_mixerOpen || !source.m_clip) return;
    if (source.m_streamed)
        StartOnMusic(source);
    else
        StartOnChannel(source);
}

int AudioService::FreeChannel() {
    for (size_t c = 0; c < m_channelOwners.size(); ++c)
        if (!m_channelOwners[c] && !Mix_Playing(int(c))) return int(c);
    const int have = static_cast<int>(m_channelOwners.size());
    if (have >= MAX_CHANNELS) return -1;
    // Every channel is busy: the table grows rather than dropping the sound.
    const int got = Mix_AllocateChannels(std::min(MAX_CHANNELS, std::max(1, have * 2)));
    m_channelOwners.resize(size_t(got), nullptr);
    return got > have ? have : -1;
}

void AudioService::StartOnChannel(AudioSource& source) {
    Mix_Chunk* chunk = ChunkFor(source.m_clip);
    if (!chunk) return;
    const int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("Audio: all " + std::to_string(m_channelOwners.size()) + " channels busy; " +
                     source.m_clip->GetPath() + " is only timed");
        return;
    }
    // The channel is idle, so nothing can report on it until it plays again.
    g_channelFinished[size_t(channel)].store(false);
    Mix_Volume(channel, MixerVolume(source.EffectiveVolume()));
    if (Mix_PlayChannel(channel, chunk, source.m_loop ? -1 : 0) < 0) {
        Log::Warning("Audio: cannot play " + source.m_clip->GetPath() + " (" + SdlError() + ")");
        return;
    }
    m_channelOwners[size_t(channel)] = &source;
    source.m_channel = channel;
}

void AudioService::StartOnMusic(AudioSource& source) {
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    m_music = nullptr;
    m_musicClip = source.m_clip;
    const std::vector<std::uint8_t>& bytes = m_musicClip->encodedData();
    m_music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!m_music) {
        Log::Warning("Audio: cannot decode " + m_musicClip->GetPath() + " (" + SdlError() + "); it plays silently");
        m_musicClip.reset();
        return;
    }
    g_musicFinished.store(false);
    Mix_VolumeMusic(MixerVolume(source.EffectiveVolume()));
    if (Mix_PlayMusic(m_music, source.m_loop ? -1 : 0) != 0) {
        Log::Warning("Audio: cannot play " + m_musicClip->GetPath() + " (" + SdlError() + ")");
        return;
    }
    source.m_musicVoice = true;
}

void AudioService::ReleaseVoice(AudioSource& source) {
    if (OwnsChannel(source)) {
        // Unowned first: the halt reports the channel finished, and that report is nobody's.
        m_channelOwners[size_t(source.m_channel)] = nullptr;
        Mix_HaltChannel(source.m_channel);
    }
    source.m_channel = -1;
    if (OwnsMusic(source)) {
        Mix_HaltMusic();
        g_musicFinished.store(false);
    }
    source.m_musicVoice = false;
    if (m_musicOwner == &source) m_musicOwner = nullptr;
    source.m_onMusic = false;
}

void AudioService::Stop(AudioSource& source) {
    ReleaseVoice(source);
    source.m_playing = false;
    source.m_paused = false;
    source.m_time = 0.0;
    m_active.erase(std::remove_if(m_active.begin(), m_active.end(),
                                  [&](const Ref<AudioSource>& r) { return !r.Get() || r.Get() == &source; }),
                   m_active.end());
}

void AudioService::Pause(AudioSource& source) {
    if (!source.m_playing || source.m_paused) return;
    source.m_paused = true;
    if (OwnsChannel(source)) Mix_Pause(source.m_channel);
    if (OwnsMusic(source)) Mix_PauseMusic();
}

void AudioService::Resume(AudioSource& source) {
    if (!source.m_playing || !source.m_paused) return;
    source.m_paused = false;
    if (OwnsChannel(source)) Mix_Resume(source.m_channel);
    if (OwnsMusic(source)) Mix_ResumeMusic();
}

void AudioService::ApplyVolume(AudioSource& source) {
    const int volume = MixerVolume(source.EffectiveVolume());
    if (OwnsChannel(source)) Mix_Volume(source.m_channel, volume);
    if (OwnsMusic(source)) Mix_VolumeMusic(volume);
}

void AudioService::CollectFinished() {
    if (!m_mixerOpen) return;
    std::vector<AudioSource*> ended;
    for (size_t c = 0; c < m_channelOwners.size(); ++c) {
        if (!g_channelFinished[c].exchange(false, std::memory_order_acquire)) continue;
        AudioSource* owner = m_channelOwners[c];
        if (owner) ended.push_back(owner);
    }
    if (g_musicFinished.exchange(false, std::memory_order_acquire) && m_musicOwner && m_musicOwner->m_musicVoice)
        ended.push_back(m_musicOwner);
    for (AudioSource* s : ended) Stop(*s);
}

void AudioService::OnPreUpdate() {
    CollectFinished();
    const double delta = Time::unscaledDeltaTime();
    std::vector<AudioSource*> ended;
    for (Ref<AudioSource>& ref : m_active) {
        AudioSource* s = ref.Get();
        if (!s || !s->m_playing || s->m_paused) continue;
        const double length = s->m_clip ? s->m_clip->length() : 0.0;
        s->m_time += delta;
        if (s->m_time < length) continue;
        if (s->m_loop) {
            s->m_time = length > 0.0 ? std::fmod(s->m_time, length) : 0.0;
        } else if (OwnsChannel(*s) || OwnsMusic(*s)) {
            // The mixer says when it is done; its clock may run a little behind this one.
            s->m_time = length;
        } else {
            ended.push_back(s);
        }
    }
    for (AudioSource* s : ended) Stop(*s);
    m_active.erase(std::remove_if(m_active.begin(), m_active.end(),
                                  [](const Ref<AudioSource>& r) { return !r.Get() || !IsPlayingSource(*r.Get()); }),
                   m_active.end());
    if (m_mixerOpen && (Time::frameCount() % 300) == 0) DropUnusedChunks();
}

}  // namespace engine
