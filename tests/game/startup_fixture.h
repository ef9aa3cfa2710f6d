#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/io/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "framework/audio_mgr_fixture.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/Singleton.h"
#include "framework/mvc/VelmarMediator.h"
#include "framework/mvc/VelmarFacade.h"
#include "game/startup/Startup.h"
#include "support/TempDir.h"

// The game started as it ships, on a headless engine, from an install folder of the test's own:
// the shipped scene and templates (linked), a music clip, and the settings file the test writes.
// The data folder is the test's too, so an override and the analytics file stay with it.
class StartupTest : public ::testing::Test {
protected:
    static inline const std::filesystem::path ASSETS = std::filesystem::path(CUBEPAIRS_TEST_DIR) / "../assets";

    void SetUp() override {
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::Screen::Set(1080, 1920);
        m_oldDataDir = engine::Paths::DataDir();
        engine::Paths::SetDataDir(DataDir());
        engine::PlayerPrefs::OpenAt(m_dir.File("prefs.sqlite"));
        namespace fs = std::filesystem;
        fs::create_directories(InstallDir() / "Config");
        fs::create_directories(InstallDir() / "Sound");
        fs::create_directories(fs::path(DataDir()) / "Config");
        for (const char* folder : {"Scenes", "Prefabs", "Common", "Pictures", "Material", "Sprites", "BinConfigData"})
            fs::create_directory_symlink(fs::absolute(ASSETS / folder), InstallDir() / folder);
        const std::vector<char> tone = audiotest::ToneWav(1.0, 8000);
        std::ofstream(InstallDir() / "Sound/Bgm.wav", std::ios::binary).write(tone.data(), std::streamsize(tone.size()));
        engine.GetService<engine::Resources>().SetRoot(InstallDir().string());
    }

    void TearDown() override {
        engine.Step(FRAME);
        engine::PlayerPrefs::Close();
        engine::Paths::SetDataDir(m_oldDataDir);
    }

    static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
    void WriteInstallSettings(const std::string& json) { Write(InstallDir() / "Config/settings.json", json); }
    void WriteDataSettings(const std::string& json) {
        Write(std::filesystem::path(DataDir()) / "Config/settings.json", json);
    }

    // Loads "Loading" and runs its first frame, so every component has had its start call.
    void Start() {
        ASSERT_TRUE(game::Startup::Run());
        engine.Step(FRAME);
    }

    void StepSeconds(float seconds) { engine.StepSeconds(seconds, FRAME); }

    std::filesystem::path InstallDir() const { return std::filesystem::path(m_dir.Dir()) / "install"; }
    std::string DataDir() const { return m_dir.File("data"); }

    static constexpr float FRAME = 1.0f / 60.0f;

    testsupport::TempDir m_dir;
    std::string m_oldDataDir;
    engine::Engine engine;
};

// Notes the notifications it is told of, in order.
class NotificationProbe : public Vudura::VelmarMediator {
public:
    NotificationProbe(std::vector<std::string> names)
        : Vudura::VelmarMediator("NotificationProbe"), m_names(std::move(names)) {}

    std::vector<std::string> heard;

protected:
    void OnLocalRegister() override {
        for (const std::string& name : m_names)
            RegNotifyHandler(name, Vudura::NotifyHandler(this, name, [this, name](const Vudura::Body*) {
                                 heard.push_back(name);
                             }));
    }

private:
    std::vector<std::string> m_names;
};
