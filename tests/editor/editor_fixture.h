#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "editor/Checkerboard.h"
#include "editor/CreateJson.h"
#include "editor/EditorComponents.h"
#include "editor/EditorDynamicData.h"
#include "editor/Frame.h"
#include "editor/UIControl.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/io/Paths.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Renderer.h"
#include "support/TempDir.h"
#include "engine/res/EngineComponents.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiComponents.h"
#include "editor/app/EditorApp.h"
#include "framework/FrameworkComponents.h"
#include "framework/messaging/Singleton.h"
#include "game/app/TapWatch.h"

namespace editortest {

// The editor as a designer runs it, headless: a 1280 x 800 screen, the real scenes and
// templates, a folder of the test's own for files, and only injected pointer and key input.
class EditorSceneTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr std::uint32_t DEAL_SEED = 20240611;
    // Drawn in a hidden 1280 x 800 window instead of headless, for the suites that look at it.
    static inline bool useWindow = false;
    static inline const std::string ASSETS = std::string(CUBEPAIRS_TEST_DIR) + "/../assets";
    using Cell = editor::UIControl::Cell;

    void SetUp() override {
        engine::RegisterEngineComponents();
        engine::RegisterUiComponents();
        Vudura::RegisterFrameworkComponents();
        editor::RegisterEditorComponents();
        Vudura::SingletonRegistry::ResetAllForTesting();
        m_oldDataDir = engine::Paths::DataDir();
        engine::Paths::SetDataDir(m_dir.Dir());
        editor::CreateJson::SetDesktopDialogAllowed(false);
        // The same deal every run: a test never depends on what the clock dealt.
        editor::UIControl::SetDealSeeds(editor::PictureAssignment::FixedSeed(DEAL_SEED));
        engine::EngineConfig config;
        if (useWindow) {
            engine::SdlBackendOptions options = editor::EditorApp::WindowOptions(1280, 800, false);
            options.hidden = true;
            config.backend = engine::SdlBackend::Create(options);
            ASSERT_NE(config.backend, nullptr) << "a display is set but no GL 3.3 window opened";
        }
        m_engine = std::make_unique<engine::Engine>(std::move(config));
        if (useWindow) m_engine->GetService<engine::Renderer>();
        engine::Screen::Set(1280, 800);
        m_engine->GetService<engine::Resources>().SetRoot(ASSETS);
    }

    void TearDown() override {
        if (m_engine) m_engine->Step(FRAME);
        m_engine.reset();
        Vudura::SingletonRegistry::ResetAllForTesting();
        editor::UIControl::SetDealSeeds(nullptr);
        editor::CreateJson::SetDesktopDialogAllowed(true);
        engine::Paths::SetDataDir(m_oldDataDir);
    }

    // A copy of the shipped level file in the test's folder.
    std::string CopyOfShippedFile() {
        const std::string path = m_dir.File("levels.json");
        std::filesystem::copy_file(ASSETS + "/Config/Shape.json", path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    // "GameEditor" on `file` for level `level`, as "GoEditBtn" opens it; returns once the grids are built.
    void OpenEditor(const std::string& file, int level) {
        std::string error;
        ASSERT_TRUE(editor::EditorDynamicData::Ins().ChooseFile(file, error)) << error;
        editor::EditorDynamicData::Ins().iLevelID = level;
        ASSERT_TRUE(m_engine->GetService<engine::SceneManager>().LoadScene("GameEditor"));
        ASSERT_TRUE(StepUntil([this] { return Editor() && Editor()->GridsReady(); }));
        Step(2);
    }

    editor::UIControl* Editor() const {
        engine::GameObject* root = engine::GameObject::Find("UIControl");
        return root ? root->GetComponent<editor::UIControl>() : nullptr;
    }
    engine::GameObject* Named(const std::string& name) const { return Editor() ? Editor()->Control(name) : nullptr; }

    void Step(int frames = 1) { m_engine->StepFrames(frames, FRAME); }
    bool StepUntil(const std::function<bool()>& condition, float seconds = 5.0f) {
        const float deadline = engine::Time::unscaledTime() + seconds;
        while (!condition()) {
            if (engine::Time::unscaledTime() > deadline) return false;
            m_engine->Step(FRAME);
        }
        return true;
    }

    // A finger's tap on the object, once it is on top and still.
    ::testing::AssertionResult Tap(engine::GameObject* object, const std::string& what) {
        if (!object) return ::testing::AssertionFailure() << "no " << what;
        game::TapWatch watch;
        engine::Ref<engine::GameObject> target(object);
        if (!StepUntil([&] { return watch.Ready(target.Get()); })) return ::testing::AssertionFailure() << "cannot tap " << what;
        engine::InputInjector::Tap(watch.Point());
        Step(3);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult TapNamed(const std::string& name) { return Tap(Named(name), name); }

    // Taps the input, selects what it holds, types `text` over it and presses Enter, which ends the edit.
    ::testing::AssertionResult Type(engine::GameObject* input, const std::string& text, const std::string& what) {
        ::testing::AssertionResult tapped = Tap(input, what);
        if (!tapped) return tapped;
        PressKey(engine::KeyCode::A, true);
        engine::InputInjector::Text(text);
        Step(1);
        engine::InputInjector::KeyDown(engine::KeyCode::Return);
        Step(1);
        engine::InputInjector::KeyUp(engine::KeyCode::Return);
        Step(2);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult TypeNamed(const std::string& name, const std::string& text) {
        return Type(Named(name), text, name);
    }

    void PressKey(engine::KeyCode key, bool ctrl = false) {
        if (ctrl) engine::InputInjector::KeyDown(engine::KeyCode::LeftControl);
        engine::InputInjector::KeyDown(key);
        Step(1);
        engine::InputInjector::KeyUp(key);
        if (ctrl) engine::InputInjector::KeyUp(engine::KeyCode::LeftControl);
        Step(1);
    }

    // Shows the layer with Page Up / Page Down, as a designer does.
    void ShowLayer(int layer) {
        while (Editor()->iCurLayer < layer) PressKey(engine::KeyCode::PageUp);
        while (Editor()->iCurLayer > layer) PressKey(engine::KeyCode::PageDown);
    }

    engine::GameObject* FrameObject(const Cell& c) const {
        editor::Checkerboard* grid = Editor()->Grid(c[2]);
        editor::Frame* frame = grid ? grid->FrameAt(c[0], c[1]) : nullptr;
        return frame ? frame->gameObject() : nullptr;
    }
    bool HasFrame(const Cell& c) const {
        editor::Checkerboard* grid = Editor()->Grid(c[2]);
        return grid && grid->HasFrame(c[0], c[1]);
    }

    // Shows the cell's layer and taps its frame.
    ::testing::AssertionResult TapCell(const Cell& c) {
        ShowLayer(c[2]);
        return Tap(FrameObject(c), "frame " + editor::PictureAssignment::CellKey(c));
    }

    testsupport::TempDir m_dir;
    std::string m_oldDataDir;
    std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace editortest
