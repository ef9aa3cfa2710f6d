#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/res/AudioClip.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/LocalMsgMgr.h"

namespace Vudura {

class LocalMsgMgrBehaviour;

// The audio manager on the persistent global object: music on one channel, the child "Bgm",
// and effects on pooled channels, children named "AudioSource", each handed out for one clip and
// taken back once the clip's length (plus a frame) of game time has passed. Volumes live in the
// preferences store. Other code goes through MusicMgr, which is silent without this component.
//
// The settings screen changes volumes through the local messages BGM_VOLUMN_CHANGED and
// SOUND_EFFECT_VOLUMN_CHANGED (stored) and the event "CHANGE_VOLUME" (not stored). A live change
// of the music volume applies a fifth of the chosen value; a later PlayBgm uses the stored value
// itself.
class AudioSourceMgrBehaviour : public engine::Component {
public:
    static constexpr const char* BGM_KEY = "BGM_KEY";
    static constexpr const char* SOUND_EFFECT_KEY = "SOUND_EFFECT_KEY";
    static constexpr const char* BGM_SOURCE_NAME = "Bgm";
    static constexpr const char* EFFECT_SOURCE_NAME = "AudioSource";
    static constexpr float BGM_VOLUME_SCALE = 0.2f;
    static constexpr float DEFAULT_BGM_VOLUME = 0.2f;
    static constexpr float DEFAULT_SOUND_EFFECT_VOLUME = 0.5f;
    static constexpr float CHECK_INTERVAL = 5.0f;
    static constexpr int MAX_IDLE_SOURCES = 5;
    // Scheduled by name, so the trim shows up as a delayed call of this component.
    static constexpr const char* CHECK_METHOD = "CheckAudioSourceCount";

    AudioSourceMgrBehaviour() = default;
    ~AudioSourceMgrBehaviour() override;

    // The live manager, or nullptr.
    static AudioSourceMgrBehaviour* Ins() { return s_ins; }

    // Keeps playing when `path` is the clip already playing; otherwise loops it from the start at
    // the stored music volume (`volum` when none is stored).
    void PlayBgm(const std::string& path, float volum);
    // The path is not used: whatever plays on the music channel stops.
    void StopBgm(const std::string& path);
    // A jingle that replaces the music once, until the next PlayBgm.
    void PlayLoseAndWin(const std::string& path);
    // An effect; `playFinish` runs after its channel is back in the pool.
    void PlayVoice(const std::string& path, std::function<void()> playFinish = {});
    // An effect whose clip is cached under the tag "Global". Returns the seconds until its
    // channel is taken back.
    float PlayGlobalSoundEffect(const std::string& path, std::function<void()> finishAction = {});
    // One effect at a time: starting one cuts the one before short and runs its callback at once.
    // The channel is taken back by a routine on SimpleRoutineMgr's host.
    void PlayHallSoundEffect(const std::string& path, std::function<void()> callback);
    // Kept for callers of the battle screens; plays nothing.
    void PlayBattleSoundEffect(const std::string& path, std::function<void()> callback = {});
    // Silences every handed-out channel; each still goes back when its clip's time is up.
    void StopAllEffect();
    // Destroys the oldest idle channels until at most MAX_IDLE_SOURCES remain.
    void CheckAudioSourceCount();

    // The oldest idle channel (a new one when none is idle), handed out at volume 1, no clip.
    engine::AudioSource* GetAudioSource();
    // Back to the idle queue at volume 1, no clip.
    void PutAudioSource(engine::AudioSource* source);

    engine::AudioSource* BgmSource() const { return mBgmSource.Get(); }
    int UnusedCount() const { return static_cast<int>(mUnusedAudioSources.size()); }
    int UsedCount() const { return static_cast<int>(mUsedAudioSource.size()); }
    std::vector<engine::AudioSource*> UsedAudioSources() const;
    // The exclusive channel while a hall effect holds it.
    engine::AudioSource* HallAudioSource() const { return _hallAudioSource.Get(); }

    // Seconds a clip keeps its channel: its length plus one frame at the target frame rate.
    static float HoldTime(const engine::AudioClip* clip);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::AudioSource* CreateSource(const std::string& name);
    // Loops off, the stored effect volume (1 when none is stored), then plays.
    void PlayOn(engine::AudioSource* source, std::shared_ptr<engine::AudioClip> clip);
    float PlayEffect(std::shared_ptr<engine::AudioClip> clip, std::function<void()> finish);
    void Calibrate();
    void SetEffectVolumes(float volume);
    void OnBgmVolumeChanged(int key, const Vudura::Object& body);
    void OnSoundEffectVolumeChanged(int key, const Vudura::Object& body);
    void OnChangeVolume(const ObjectArray& args);
    void Release();

    static engine::Routine RecycleAfter(engine::Ref<AudioSourceMgrBehaviour> mgr,
                                        engine::Ref<engine::AudioSource> source, float wait,
                                        std::function<void()> finish);

    static AudioSourceMgrBehaviour* s_ins;

    engine::Ref<engine::AudioSource> mBgmSource;
    std::deque<engine::Ref<engine::AudioSource>> mUnusedAudioSources;
    std::vector<engine::Ref<engine::AudioSource>> mUsedAudioSource;
    engine::Ref<engine::AudioSource> _hallAudioSource;
    std::function<void()> CallBack;
    engine::RoutineHandle _cor;
    // The queue the volume messages were registered with, to unregister from it at the end.
    engine::Ref<LocalMsgMgrBehaviour> m_localMsgs;
};

}  // namespace Vudura
