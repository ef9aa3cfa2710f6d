#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The desktop's own file dialog, to open or to save a file: zenity or kdialog, whichever is on
// the PATH, started as a program with its arguments (never through a shell) and waited for, as
// a modal dialog is. The caller's frame loop stands still meanwhile; its next frame's step is
// bounded, so nothing timed leaps.
class DesktopFileDialog {
public:
    enum class Kind { Open, Save };
    struct Options {
        Kind kind = Kind::Open;
        std::string title;
        // Where the dialog opens ("" : the program's own choice).
        std::string folder;
        // The filter's caption and its patterns ("*.png"); no patterns: every file.
        std::string filterName;
        std::vector<std::string> patterns;
    };

    // The command that shows the dialog, or empty when the desktop has neither program.
    static std::vector<std::string> Command(const Options& options);
    // Shows the dialog and waits: none when there is no dialog to show; an empty path when the
    // dialog was cancelled; otherwise the chosen path (one line of the dialog's answer).
    static std::optional<std::string> Choose(const Options& options);
};

}  // namespace engine
