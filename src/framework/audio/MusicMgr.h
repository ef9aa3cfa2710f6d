#pragma once

#include <functional>
#include <string>

#include "framework/messaging/Singleton.h"

namespace Vudura {

// What the game calls to make sound. Each call goes to the live AudioSourceMgrBehaviour and is
// skipped (0 where a number is due) when there is none, so screens and tests need no audio.
//   MusicMgr::Ins().PlayBgm("Sound/Bgm", 1);
//   MusicMgr::Ins().PlayVoice("Sound/Eliminate");
class MusicMgr : public Singleton<MusicMgr> {
public:
    void PlayBgm(const std::string& path, float volum);
    void StopBgm(const std::string& path);
    void PlayLoseOAndWin(const std::string& path);
    void PlayVoice(const std::string& path, std::function<void()> playFinish = {});
    // Seconds until the effect's channel is taken back.
    float PlayGlobalSoundEffect(const std::string& path, std::function<void()> callback = {});
    void PlayHallSoundEffect(const std::string& path, std::function<void()> callback);
    void PlayBattleSoundEffect(const std::string& path, std::function<void()> callback = {});
    void StopAllEffect();
    // The pressable buttons' sounds (the first plays Button3).
    void PlayButtonSoundEffect1();
    void PlayButtonSoundEffect2();
};

}  // namespace Vudura
