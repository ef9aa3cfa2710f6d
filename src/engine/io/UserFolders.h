#pragma once

#include <string>

namespace engine {

// The desktop's well-known folders of the user (the XDG user directories).
class UserFolders {
public:
    // What `xdg-user-dir PICTURES` answers (it reads ~/.config/user-dirs.dirs and falls back to
    // the home folder); $HOME/Pictures when the tool is not installed. "" when there is no home.
    static std::string Pictures();
    // A path as a player reads it: the home folder shown as "~".
    static std::string ForPlayer(const std::string& path);
};

}  // namespace engine
