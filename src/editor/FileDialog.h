#pragma once

#include <optional>
#include <string>
#include <vector>

namespace editor {

// The desktop's own save dialog for choosing a level file (the engine's desktop dialog),
// offering *.json files and opening in a given folder.
class FileDialog {
public:
    // The command that shows the dialog, or empty when the desktop has neither program.
    static std::vector<std::string> Command(const std::string& initialFolder);
    // Shows the dialog and waits: none when there is no dialog to show; an empty path when the
    // designer cancelled; otherwise the chosen path.
    static std::optional<std::string> Choose(const std::string& initialFolder);
};

}  // namespace editor
