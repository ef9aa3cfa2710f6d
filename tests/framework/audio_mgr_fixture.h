#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "framework/audio/AudioSourceMgrBehaviour.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/messaging/Singleton.h"
#include "support/TempDir.h"

namespace audiotest {

// A mono 16-bit WAV of a 440 Hz tone at half of full scale, `seconds` long at `rate` samples a
// second.
inline std::vector<char> ToneWav(double seconds, std::uint32_t rate) {
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
    std::vector<char> b;
    auto text = [&](const char* s) { b.insert(b.end(), s, s + 4); };
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    text("RIFF");
    put(36 + frames * 2, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    text("data");
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2.0 * M_PI * 440.0 * double(i) / rate);
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0))), 2);
    }
    return b;
}

// The global object as start-up builds it (local message queue, then the audio manager) on a
// headless engine whose resource root is a temporary folder of generated sounds. The engine is
// stepped in quarter seconds.
class AudioMgrTest : public ::testing::Test {
protected:
    static constexpr float DT = 0.25f;
    static constexpr std::uint32_t RATE = 8000;

    void SetUp() override {
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::UseInMemory();
        root = m_sounds.Path();
        WriteSound("Sound/Bgm", 2.0);
        WriteSound("Sound/Win", 1.0);
        WriteSound("Sound/Button", 0.5);
        WriteSound("Sound/Eliminate", 1.0);
        WriteSound("Common/Res/Music/Button/Button2", 0.25);
        WriteSound("Common/Res/Music/Button/Button3", 0.5);
        MakeEngine();
    }

    void TearDown() override {
        engine.reset();
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::UseInMemory();
    }

    void MakeEngine() {
        engine = std::make_unique<engine::Engine>();
        engine->GetService<engine::Resources>().SetRoot(root.string());
    }

    // The global object; `withAudio` false leaves the audio manager out.
    void MakeGlobal(bool withAudio = true) {
        global = engine::GameObject::Create("GlobalMgr");
        global->AddComponent<Vudura::LocalMsgMgrBehaviour>();
        if (withAudio) mgr = global->AddComponent<Vudura::AudioSourceMgrBehaviour>();
    }

    void WriteSound(const std::string& path, double seconds) {
        const std::filesystem::path file = root / (path + ".wav");
        std::filesystem::create_directories(file.parent_path());
        const std::vector<char> bytes = ToneWav(seconds, RATE);
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    void Frames(int n = 1) { engine->StepFrames(n, DT); }

    // Effect channels under the global object, idle or handed out.
    int EffectChannels() const {
        int count = 0;
        for (int i = 0; i < global->childCount(); ++i)
            if (global->GetChild(i)->GetName() == Vudura::AudioSourceMgrBehaviour::EFFECT_SOURCE_NAME) ++count;
        return count;
    }

    testsupport::TempDir m_sounds;
    std::filesystem::path root;
    std::unique_ptr<engine::Engine> engine;
    engine::GameObject* global = nullptr;
    Vudura::AudioSourceMgrBehaviour* mgr = nullptr;
};

}  // namespace audiotest
