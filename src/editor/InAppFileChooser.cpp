#include "editor/InAppFileChooser.h"

#include <algorithm>
#include <filesystem>

#include "engine/io/FileSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/Text.h"

namespace editor {
namespace {

bool IsJson(const std::string& name) { return name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0; }

std::string Join(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).lexically_normal().string();
}

}  // namespace

void InAppFileChooser::Awake() {
    auto find = [this](const std::string& name) { return gameObject()->FindInDescendants(name); };
    if (engine::GameObject* input = find("PathInput")) m_pathInput = input->GetComponent<engine::InputField>();
    if (engine::GameObject* text = find("FolderText")) m_folderText = text->GetComponent<engine::Text>();
    if (engine::GameObject* list = find("EntryList")) {
        m_list = list->GetComponent<engine::LoopScrollList>();
        if (engine::LoopScrollList* entries = m_list.Get()) {
            entries->SetRenderItem([this](int index, engine::GameObject* item) {
                if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
                const Entry& entry = m_entries[index];
                if (auto* label = item->GetComponentInChildren<engine::Text>(true))
                    label->SetText(entry.folder ? entry.name + "/" : entry.name);
                if (auto* button = item->GetComponent<engine::Button>()) {
                    button->onClick().RemoveAllListeners();
                    button->onClick().AddListener([this, index] { Pick(index); });
                }
            });
        }
    }
    auto bind = [&](const std::string& name, std::function<void()> action) {
        engine::GameObject* object = find(name);
        if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
            button->onClick().AddListener(std::move(action));
    };
    bind("UpBtn", [this] { Up(); });
    bind("OkBtn", [this] { Confirm(); });
    bind("CancelBtn", [this] { Cancel(); });
}

void InAppFileChooser::Open(const std::string& folder, Answer answer) {
    m_answer = std::move(answer);
    gameObject()->SetActive(true);
    ShowFolder(folder);
}

bool InAppFileChooser::IsOpen() const { return gameObject()->activeSelf() && m_answer != nullptr; }

void InAppFileChooser::ShowFolder(const std::string& folder) {
    m_folder = std::filesystem::path(folder).lexically_normal().string();
    if (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
    m_entries.clear();
    for (const std::string& name : engine::FileSystem::List(m_folder)) {
        const bool folderEntry = engine::FileSystem::IsDirectory(Join(m_folder, name));
        if (folderEntry || IsJson(name)) m_entries.push_back({name, folderEntry});
    }
    // Folders first, each group by name, as file managers show them.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.folder != b.folder ? a.folder : a.name < b.name;
    });
    if (engine::Text* text = m_folderText.Get()) text->SetText(m_folder);
    if (engine::LoopScrollList* list = m_list.Get()) {
        list->SetItemCount(static_cast<int>(m_entries.size()));
        list->RefreshCells();
    }
}

void InAppFileChooser::Pick(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
    const Entry entry = m_entries[index];
    if (entry.folder) {
        ShowFolder(Join(m_folder, entry.name));
        return;
    }
    if (engine::InputField* input = m_pathInput.Get()) input->SetText(Join(m_folder, entry.name));
}

void InAppFileChooser::Up() { ShowFolder(std::filesystem::path(m_folder).parent_path().string()); }

void InAppFileChooser::Confirm() {
    std::string path = m_pathInput ? m_pathInput->text() : std::string();
    if (path.empty()) return;
    // A bare name is a new file in the folder shown.
    if (path.front() != '/') path = Join(m_folder, path);
    if (engine::FileSystem::IsDirectory(path)) {
        ShowFolder(path);
        return;
    }
    Finish(path);
}

void InAppFileChooser::Cancel() { Finish(std::string()); }

void InAppFileChooser::Finish(const std::string& path) {
    Answer answer = std::move(m_answer);
    m_answer = nullptr;
    gameObject()->SetActive(false);
    if (answer) answer(path);
}

}  // namespace editor
