#include "editor/CreateJson.h"

#include <filesystem>

#include "editor/EditorDynamicData.h"
#include "editor/FileDialog.h"
#include "editor/InAppFileChooser.h"
#include "editor/NumberText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/io/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/timing/SimpleRoutineMgr.h"

namespace editor {
namespace {

bool& DesktopDialogAllowed() {
    static bool allowed = true;
    return allowed;
}

}  // namespace

std::string CreateJson::InitialFolder() {
    return (std::filesystem::path(engine::Paths::ResourceRoot()) / "Config").lexically_normal().string();
}

void CreateJson::SetDesktopDialogAllowed(bool allowed) { DesktopDialogAllowed() = allowed; }

void CreateJson::Awake() {
    auto find = [this](const std::string& name) { return gameObject()->FindInDescendants(name); };
    auto bind = [&](const std::string& name, std::function<void()> action) {
        engine::GameObject* object = find(name);
        if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
            button->onClick().AddListener(std::move(action));
    };
    bind("CreateJsonBtn", [this] { ChooseFile(); });
    bind("GoEditBtn", [this] { GoEdit(); });
    m_goEditBtn = find("GoEditBtn");
    if (engine::GameObject* text = find("FileName")) m_fileText = text->GetComponent<engine::Text>();
    if (engine::GameObject* text = find("Message")) m_messageText = text->GetComponent<engine::Text>();
    if (engine::GameObject* chooser = find("FileChooser")) m_chooser = chooser->GetComponent<InAppFileChooser>();
    if (engine::GameObject* input = find("InputLevelID")) {
        m_inputLevelID = input->GetComponent<engine::InputField>();
        if (engine::InputField* field = m_inputLevelID.Get()) {
            field->onEndEdit().AddListener([](const std::string& text) {
                if (std::optional<int> id = NumberText::ForInput("InputLevelID", text)) EditorDynamicData::Ins().iLevelID = *id;
            });
        }
    }
    Vudura::SimpleRoutineMgr::Ins().SetBehaviour(this);
    ShowFile();
}

void CreateJson::Update() {
    engine::GameObject* go = m_goEditBtn.Get();
    if (!go) return;
    const bool ready = !EditorDynamicData::Ins().JsonFilePath.empty() && m_inputLevelID && !m_inputLevelID->text().empty();
    if (go->activeSelf() != ready) go->SetActive(ready);
}

void CreateJson::ChooseFile() {
    const std::string folder = InitialFolder();
    if (DesktopDialogAllowed()) {
        if (std::optional<std::string> path = FileDialog::Choose(folder)) {
            TakeFile(*path);
            return;
        }
    }
    if (InAppFileChooser* chooser = m_chooser.Get()) {
        chooser->Open(folder, [this](const std::string& path) { TakeFile(path); });
        return;
    }
    ShowMessage(engine::Tr("No file chooser is available"), true);
}

void CreateJson::TakeFile(const std::string& path) {
    EditorDynamicData& shared = EditorDynamicData::Ins();
    if (path.empty()) {
        ShowMessage(shared.JsonFilePath.empty() ? engine::Tr("No file chosen") : engine::Tr("Choice cancelled; the file stays"),
                    false);
        return;
    }
    std::string error;
    if (!shared.ChooseFile(path, error)) {
        ShowMessage(error, true);
        return;
    }
    ShowFile();
    ShowMessage(engine::TrFormat("{0} levels in the file", {std::to_string(shared.listLevelDatas.size())}), false);
}

void CreateJson::GoEdit() {
    if (EditorDynamicData::Ins().JsonFilePath.empty()) return;
    // The id typed last counts even if the field still has the focus.
    if (engine::InputField* field = m_inputLevelID.Get())
        if (std::optional<int> id = NumberText::ForInput("InputLevelID", field->text())) EditorDynamicData::Ins().iLevelID = *id;
    if (engine::Engine* engine = engine::Engine::Current()) engine->GetService<engine::SceneManager>().LoadScene("GameEditor");
}

void CreateJson::ShowFile() {
    if (engine::Text* text = m_fileText.Get()) {
        const std::string& path = EditorDynamicData::Ins().JsonFilePath;
        text->SetText(path.empty() ? engine::Tr("No file chosen") : path);
    }
}

void CreateJson::ShowMessage(const std::string& text, bool error) {
    m_message = text;
    if (error) engine::Log::Warning("CreateJson: " + text);
    if (engine::Text* message = m_messageText.Get())
        message->SetText(error ? "<color=#E04040>" + text + "</color>" : text);
}

}  // namespace editor
