/*
 * Plays music on one dedicated source and effects on a pool of child sources. An effect takes a
 * channel with GetAudioSource, which moves it from the idle queue to the used list, starts it with
 * PlayOn, and leaves a RecycleAfter routine to return it through PutAudioSource and run the
 * caller's callback. Volumes come from PlayerPrefs when a clip starts, and from local messages or
 * a bus event while it plays. Awake must run before anything is played, since it creates the music
 * source, and a repeating check trims idle channels.
 */
#include "framework/audio/AudioSourceMgrBehaviour.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/messaging/LocalMsgIdConstants.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/messaging/MessageDef.h"
#include "framework/res/DepthResMgr.h"
#include "framework/res/ResTagConstants.h"
#include "framework/res/SimpleResMgr.h"
#include "framework/timing/SimpleRoutineMgr.h"

namespace Vudura {

// Set in Awake and cleared in Release; if a second manager awakes, the later one takes the place.
AudioSourceMgrBehaviour* AudioSourceMgrBehaviour::s_ins = nullptr;

namespace {

// Volumes come from a slider; accept any number rather than only an exact float.
bool ReadVolume(const Vudura::Object& body, float& volume) {
    // The float type is tried first, then double and int, so an int 1 arrives as 1.0f. On failure
    // the output is left untouched and the handlers return before changing a source or a saved
    // setting.
    if (const float* f = body.TryAs<float>()) {
        volume = *f;
    } else if (const double* d = body.TryAs<double>()) {
        volume = static_cast<float>(*d);
    } else if (const int* i = body.TryAs<int>()) {
        volume = static_cast<float>(*i);
    } else {
        engine::Log::Warning("AudioSourceMgrBehaviour: a volume must be a number, not " +
                             Vudura::Object::TypeName(body.Type()));
        return false;
    }
    return true;
}

}  // namespace

AudioSourceMgrBehaviour::~AudioSourceMgrBehaviour() { Release(); }

void AudioSourceMgrBehaviour::Awake() {
    s_ins = this;
    mBgmSource = CreateSource(BGM_SOURCE_NAME);
    // Music is long and loops: it streams instead of being decoded whole.
    mBgmSource->SetStreamed(true);

    if (LocalMsgMgrBehaviour* localMsgs = LocalMsgMgrBehaviour::Ins()) {
        // Remembered so that OnDestroy unregisters from the same queue, if that queue still
        // exists.
        m_localMsgs = localMsgs;
        localMsgs->RegLocalMsgHandler(LocalMsgIdConstants::BGM_VOLUMN_CHANGED,
                                      LocalMsgHandler(this, &AudioSourceMgrBehaviour::OnBgmVolumeChanged));
        localMsgs->RegLocalMsgHandler(LocalMsgIdConstants::SOUND_EFFECT_VOLUMN_CHANGED,
                                      LocalMsgHandler(this, &AudioSourceMgrBehaviour::OnSoundEffectVolumeChanged));
    } else {
        engine::Log::Warning("AudioSourceMgrBehaviour: there is no local message queue, volume messages will not arrive");
    }
    EventMsgMgr::Ins().RegisterEvent(MessageDef::CHANGE_VOLUME, EventFunc(this, &AudioSourceMgrBehaviour::OnChangeVolume));

    // The method gets its name here because Start schedules it by that name.
    RegisterMethod(CHECK_METHOD, [this] { CheckAudioSourceCount(); });
    Calibrate();
}

void AudioSourceMgrBehaviour::Start() { InvokeRepeating(CHECK_METHOD, CHECK_INTERVAL, CHECK_INTERVAL); }

void AudioSourceMgrBehaviour::OnDestroy() {
    // The queue and the bus outlive this component; handlers left behind would call into it.
    if (LocalMsgMgrBehaviour* localMsgs = m_localMsgs.Get()) {
        // The handlers are built again from the same object and methods as in Awake, so a change
        // to one place must be made in the other.
        localMsgs->UnregLocalMsgHandler(LocalMsgIdConstants::BGM_VOLUMN_CHANGED,
                                        LocalMsgHandler(this, &AudioSourceMgrBehaviour::OnBgmVolumeChanged));
        localMsgs->UnregLocalMsgHandler(LocalMsgIdConstants::SOUND_EFFECT_VOLUMN_CHANGED,
                                        LocalMsgHandler(this, &AudioSourceMgrBehaviour::OnSoundEffectVolumeChanged));
    }
    m_localMsgs = nullptr;
    EventMsgMgr::Ins().RemoveEvent(MessageDef::CHANGE_VOLUME, EventFunc(this, &AudioSourceMgrBehaviour::OnChangeVolume));
    Release();
}

void AudioSourceMgrBehaviour::Release() {
    // Runs from both OnDestroy and the destructor. The test keeps an old manager from clearing the
    // pointer of a newer one, and makes the second call do nothing.
    if (s_ins == this) s_ins = nullptr;
}

engine::AudioSource* AudioSourceMgrBehaviour::CreateSource(const std::string& name) {
    // Each channel gets its own child object, which is why CheckAudioSourceCount destroys the
    // whole object and not just the source.
    engine::GameObject* child = engine::GameObject::Create(name, gameObject());
    child->transform()->SetLocalPosition(glm::vec3(0.0f));
    child->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    child->transform()->SetLocalScale(glm::vec3(0.0f));
    auto* source = child->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    return source;
}

void AudioSourceMgrBehaviour::Calibrate() {
    if (engine::AudioSource* bgm = mBgmSource.Get())
        bgm->SetVolume(engine::PlayerPrefs::GetFloat(BGM_KEY, DEFAULT_BGM_VOLUME));
    // Reaches just the channels in use; an effect started later reads the saved volume in PlayOn.
    SetEffectVolumes(engine::PlayerPrefs::GetFloat(SOUND_EFFECT_KEY, DEFAULT_SOUND_EFFECT_VOLUME));
}

void AudioSourceMgrBehaviour::SetEffectVolumes(float volume) {
    for (const auto& source : mUsedAudioSource)
        if (engine::AudioSource* live = source.Get()) live->SetVolume(volume);
}

void AudioSourceMgrBehaviour::OnBgmVolumeChanged(int, const Vudura::Object& body) {
    float volume = 0.0f;
    if (!ReadVolume(body, volume)) return;
    if (engine::AudioSource* bgm = mBgmSource.Get()) bgm->SetVolume(volume * BGM_VOLUME_SCALE);
    // Saves the plain value from the message, before scaling, so the setting reads back as it was
    // given.
    engine::PlayerPrefs::SetFloat(BGM_KEY, volume);
}

void AudioSourceMgrBehaviour::OnSoundEffectVolumeChanged(int, const Vudura::Object& body) {
    float volume = 0.0f;
    if (!ReadVolume(body, volume)) return;
    SetEffectVolumes(volume);
    engine::PlayerPrefs::SetFloat(SOUND_EFFECT_KEY, volume);
}

// Changes what is playing now without saving it: the next clip to start goes back to the volume in
// PlayerPrefs.
void AudioSourceMgrBehaviour::OnChangeVolume(const ObjectArray& args) {
    float volume = 0.0f;
    if (args.empty()) {
        engine::Log::Warning("AudioSourceMgrBehaviour: " + MessageDef::CHANGE_VOLUME + " came without a volume");
        return;
    }
    if (!ReadVolume(args[0], volume)) return;
    if (engine::AudioSource* bgm = mBgmSource.Get()) bgm->SetVolume(volume * BGM_VOLUME_SCALE);
    SetEffectVolumes(volume);
}

void AudioSourceMgrBehaviour::PlayBgm(const std::string& path, float volum) {
    engine::AudioSource* bgm = mBgmSource.Get();
    if (!bgm) return;
    std::shared_ptr<engine::AudioClip> clip = SimpleResMgr::Ins().Load<engine::AudioClip>(path);
    // Asking for the track that is already playing lets it run on instead of restarting it. The
    // clip test keeps a failed load from matching a source that has no clip.
    if (bgm->isPlaying() && clip && bgm->clip() == clip) return;
    bgm->SetLoop(true);
    // The argument is a fallback, used when no music volume has been saved.
    bgm->SetVolume(engine::PlayerPrefs::GetFloat(BGM_KEY, volum));
    bgm->SetClip(std::move(clip));
    bgm->Play();
}

void AudioSourceMgrBehaviour::StopBgm(const std::string&) {
    engine::AudioSource* bgm = mBgmSource.Get();
    if (!bgm) return;
    bgm->SetLoop(false);
    bgm->SetVolume(0.5f);
    bgm->SetClip(nullptr);
    bgm->Stop();
}

// Uses the music source, so it replaces the current track and plays once. Nothing here brings the
// music back; a later PlayBgm does, and turns looping on again.
void AudioSourceMgrBehaviour::PlayLoseAndWin(const std::string& path) {
    engine::AudioSource* bgm = mBgmSource.Get();
    if (!bgm) return;
    bgm->SetLoop(false);
    bgm->SetVolume(engine::PlayerPrefs::GetFloat(BGM_KEY, 0.5f));
    bgm->SetClip(SimpleResMgr::Ins().Load<engine::AudioClip>(path));
    bgm->Play();
}

engine::AudioSource* AudioSourceMgrBehaviour::GetAudioSource() {
    // Channels destroyed from outside are skipped rather than handed out.
    while (!mUnusedAudioSources.empty() && !mUnusedAudioSources.front()) mUnusedAudioSources.pop_front();
    // The pool grows on demand: with no idle channel left a new one is made, so an effect is not
    // refused for want of a channel.
    if (mUnusedAudioSources.empty()) mUnusedAudioSources.emplace_back(CreateSource(EFFECT_SOURCE_NAME));
    engine::AudioSource* source = mUnusedAudioSources.front().Get();
    mUnusedAudioSources.pop_front();
    mUsedAudioSource.emplace_back(source);
    // Clears what the last user left behind; PlayOn then sets the real volume.
    source->SetVolume(1.0f);
    source->SetPlayOnAwake(false);
    source->SetClip(nullptr);
    return source;
}

void AudioSourceMgrBehaviour::PutAudioSource(engine::AudioSource* source) {
    // Null arrives here when a channel was destroyed while its routine was waiting.
    if (!source) return;
    source->SetVolume(1.0f);
    source->SetPlayOnAwake(false);
    source->SetClip(nullptr);
    source->gameObject()->SetName(EFFECT_SOURCE_NAME);
    const engine::Ref<engine::AudioSource> ref(source);
    std::erase(mUsedAudioSource, ref);
    // Queued twice, one channel would be handed to two effects at once.
    if (std::find(mUnusedAudioSources.begin(), mUnusedAudioSources.end(), ref) == mUnusedAudioSources.end())
        mUnusedAudioSources.push_back(ref);
}

std::vector<engine::AudioSource*> AudioSourceMgrBehaviour::UsedAudioSources() const {
    std::vector<engine::AudioSource*> sources;
    for (const auto& source : mUsedAudioSource)
        if (engine::AudioSource* live = source.Get()) sources.push_back(live);
    return sources;
}

float AudioSourceMgrBehaviour::HoldTime(const engine::AudioClip* clip) {
    // An uncapped frame rate (0 or below) counts as the start-up setting of 60.
    const int fps = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : 60;
    // One extra frame lets the clip finish before its channel is taken back. A 2 second clip at 30
    // frames per second is held for about 2.033 seconds, and a missing clip at 60 for about 0.017.
    return (clip ? clip->length() : 0.0f) + 1.0f / static_cast<float>(fps);
}

void AudioSourceMgrBehaviour::PlayOn(engine::AudioSource* source, std::shared_ptr<engine::AudioClip> clip) {
    source->SetLoop(false);
    source->SetVolume(engine::PlayerPrefs::GetFloat(SOUND_EFFECT_KEY, 1.0f));
    // Noted before the move, which leaves clip empty.
    const bool hasClip = clip != nullptr;
    source->SetClip(std::move(clip));
    // A clip that did not load was already reported by the loader; the channel still goes back
    // after a frame and the caller's callback still runs.
    if (hasClip) source->Play();
}

float AudioSourceMgrBehaviour::PlayEffect(std::shared_ptr<engine::AudioClip> clip, std::function<void()> finish) {
    // Measured before the clip is moved into PlayOn. The same value goes back to the caller as the
    // time until the channel returns.
    const float wait = HoldTime(clip.get());
    engine::AudioSource* source = GetAudioSource();
    PlayOn(source, std::move(clip));
    StartRoutine(RecycleAfter(this, source, wait, std::move(finish)));
    return wait;
}

void AudioSourceMgrBehaviour::PlayVoice(const std::string& path, std::function<void()> playFinish) {
    PlayEffect(SimpleResMgr::Ins().Load<engine::AudioClip>(path), std::move(playFinish));
}

float AudioSourceMgrBehaviour::PlayGlobalSoundEffect(const std::string& path, std::function<void()> finishAction) {
    return PlayEffect(DepthResMgr::Ins().Load<engine::AudioClip>(ResTagConstants::GLOBAL, path),
                      std::move(finishAction));
}

void AudioSourceMgrBehaviour::PlayHallSoundEffect(const std::string& path, std::function<void()> callback) {
    // A channel still set here means the previous hall effect has not finished. It is cut short:
    // its channel goes back, its routine is stopped so that neither the return nor the callback
    // happens twice, and its callback runs now.
    if (engine::AudioSource* busy = _hallAudioSource.Get()) {
        busy->Stop();
        PutAudioSource(busy);
        // The earlier caller's callback may start another hall effect: finish with this one's
        // routine and callback before running it.
        const std::function<void()> earlier = std::move(CallBack);
        CallBack = nullptr;
        SimpleRoutineMgr::Ins().StopRoutine(_cor);
        _cor = {};
        if (earlier) earlier();
    }
    _hallAudioSource = nullptr;

    std::shared_ptr<engine::AudioClip> clip = DepthResMgr::Ins().Load<engine::AudioClip>(ResTagConstants::GLOBAL, path);
    const float wait = HoldTime(clip.get());
    engine::AudioSource* source = GetAudioSource();
    _hallAudioSource = source;
    engine::Ref<AudioSourceMgrBehaviour> self(this);
    // Holds a Ref instead of this, as the routine's host may outlive the manager. The channel is
    // cleared before the caller's callback runs, so a callback that starts another hall effect is
    // not taken for an interruption.
    CallBack = [self, callback = std::move(callback)] {
        if (AudioSourceMgrBehaviour* mgr = self.Get()) mgr->_hallAudioSource = nullptr;
        if (callback) callback();
    };
    PlayOn(source, std::move(clip));
    // Passes a copy of CallBack; the member stays behind for a later call that interrupts this
    // effect. The handle is kept for the same reason.
    _cor = SimpleRoutineMgr::Ins().StartRoutine(RecycleAfter(self, source, wait, CallBack));
}

void AudioSourceMgrBehaviour::PlayBattleSoundEffect(const std::string&, std::function<void()>) {}

// Mutes the channels in use without stopping them: their clips run on, and the routines still
// return them and call back at the usual time.
void AudioSourceMgrBehaviour::StopAllEffect() { SetEffectVolumes(0.0f); }

void AudioSourceMgrBehaviour::CheckAudioSourceCount() {
    // The front of the queue has been idle longest, so those channels go first until
    // MAX_IDLE_SOURCES remain. Channels in use are not in this queue and are not touched.
    while (static_cast<int>(mUnusedAudioSources.size()) > MAX_IDLE_SOURCES) {
        engine::Ref<engine::AudioSource> oldest = mUnusedAudioSources.front();
        mUnusedAudioSources.pop_front();
        if (engine::AudioSource* source = oldest.Get()) engine::Destroy(source->gameObject());
    }
}

// Parameters are taken by value because a coroutine keeps its own copies across the wait, while
// references to the caller's locals would be gone by then.
engine::Routine AudioSourceMgrBehaviour::RecycleAfter(engine::Ref<AudioSourceMgrBehaviour> mgr,
                                                      engine::Ref<engine::AudioSource> source, float wait,
                                                      std::function<void()> finish) {
    co_await engine::WaitForSeconds{wait};
    // The hall channel's routine runs on another host and may outlive the manager, whose
    // channels are then gone with it.
    AudioSourceMgrBehaviour* live = mgr.Get();
    if (!live) co_return;
    live->PutAudioSource(source.Get());
    // Runs after the channel is back in the pool, so a callback that plays another effect can
    // reuse it. It is skipped when the manager is gone, but still runs if just the channel was
    // destroyed.
    if (finish) finish();
}

}  // namespace Vudura
