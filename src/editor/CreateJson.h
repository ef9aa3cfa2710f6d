#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace editor {

class InAppFileChooser;

// Runs the "CreateJson" scene: the designer chooses the level file (the desktop's dialog, or
// the chooser built in when there is none) and the level id, then goes to the editor.
class CreateJson final : public engine::Component {
public:
    // Where the chooser opens: the folder of the game's own shape file.
    static std::string InitialFolder();
    // Whether the desktop dialog may be used (tests and headless runs turn it off).
    static void SetDesktopDialogAllowed(bool allowed);

    // "CreateJsonBtn": the file choice.
    void ChooseFile();
    // The answer of either chooser: empty is a cancel, which keeps the previous file.
    void TakeFile(const std::string& path);
    // "GoEditBtn".
    void GoEdit();
    const std::string& Message() const { return m_message; }
    InAppFileChooser* Chooser() const { return m_chooser.Get(); }

    std::string TypeName() const override { return "CreateJson"; }

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowMessage(const std::string& text, bool error);
    void ShowFile();

    engine::Ref<engine::GameObject> m_goEditBtn;
    engine::Ref<engine::InputField> m_inputLevelID;
    engine::Ref<engine::Text> m_fileText;
    engine::Ref<engine::Text> m_messageText;
    engine::Ref<InAppFileChooser> m_chooser;
    std::string m_message;
};

}  // namespace editor
