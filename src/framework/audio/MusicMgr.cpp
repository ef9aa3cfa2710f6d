/*
 * Passes each sound request on to the audio component that is live at that moment. The component
 * is looked up afresh on every call and no pointer is kept, so one created or destroyed between
 * calls needs no change here. A request made while none is live is dropped rather than queued, and
 * its callback is destroyed without having run.
 */
#include "framework/audio/MusicMgr.h"

#include <utility>

#include "framework/audio/AudioSourceMgrBehaviour.h"
#include "framework/audio/MusicResPathConstants.h"

namespace Vudura {

void MusicMgr::PlayBgm(const std::string& path, float volum) {
    if (auto* mgr = AudioSourceMgrBehaviour::Ins()) mgr->PlayBgm(path, volum);
}

void MusicMgr::StopBgm(const std::string& path) {
    if (auto* mgr = AudioSourceMgrBehaviour::Ins()) mgr->StopBgm(path);
}

void MusicMgr::PlayLoseOAndWin(const std::string& path) {
    if (auto* mgr = AudioSourceMgrBehaviour::Ins()) mgr->PlayLoseAndWin(path);
}

void MusicMgr::PlayVoice(const std::string& path, std::function<void()> playFinish) {
    if (auto* mgr = AudioSourceMgrBehaviour::Ins()) mgr->PlayVoice(path, std::move(playFinish));
}

float MusicMgr::PlayGlobalSoundEffect(const std::string& path, std::function<void()> callback) {
    auto* mgr = AudioSourceMgrBehaviour::Ins();
    // With no live component the result is 0 and the callback never runs, so a sequence must not
    // depend on that callback alone to go on.
    return mgr ? mgr->PlayGlobalSoundEffect(path, std::move(callback)) : 0.0f;
}

void MusicMgr::PlayHallSoundEffect(const std::string& path, std::function<void()> callback) {
    if (auto* mgr = AudioSourceMgrBehaviour::Ins()) mgr->PlayHallSoundEffect(path, std::move(callback));
}

void MusicMgr::PlayBattleSoundEffect(const std::string& path, std::function<void()> callback) {
    if (auto* mgr = AudioSourceMgrBehaviour::Ins()) mgr->PlayBattleSoundEffect(path, std::move(callback));
}

void MusicMgr::StopAllEffect() {
    if (auto* mgr = AudioSourceMgrBehaviour::Ins()) mgr->StopAllEffect();
}

void MusicMgr::PlayButtonSoundEffect1() { PlayGlobalSoundEffect(MusicResPathConstants::BUTTON3); }

void MusicMgr::PlayButtonSoundEffect2() { PlayGlobalSoundEffect(MusicResPathConstants::BUTTON2); }

}  // namespace Vudura
