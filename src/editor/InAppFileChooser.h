#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class InputField;
class LoopScrollList;
class Text;
}  // namespace engine

namespace editor {

// The file chooser of a desktop without a dialog program, on the interface toolkit: the folders
// and .json files of a folder, a path input, the parent folder, OK and Cancel. It lives on a
// hidden panel of the "CreateJson" scene ("FileChooser") and answers once per Open.
class InAppFileChooser final : public engine::Component {
public:
    // The chosen path, or empty when cancelled.
    using Answer = std::function<void(const std::string& path)>;
    struct Entry {
        std::string name;
        bool folder = false;
    };

    void Open(const std::string& folder, Answer answer);
    bool IsOpen() const;
    // Shows another folder (a click on a folder, the parent button).
    void ShowFolder(const std::string& folder);
    // A click on entry `index`: a folder opens, a file's path goes into the path input.
    void Pick(int index);
    void Up();
    void Confirm();
    void Cancel();

    const std::string& Folder() const { return m_folder; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    engine::InputField* PathInput() const { return m_pathInput.Get(); }

    std::string TypeName() const override { return "InAppFileChooser"; }

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    void Finish(const std::string& path);

    std::string m_folder;
    std::vector<Entry> m_entries;
    Answer m_answer;
    engine::Ref<engine::InputField> m_pathInput;
    engine::Ref<engine::LoopScrollList> m_list;
    engine::Ref<engine::Text> m_folderText;
};

}  // namespace editor
