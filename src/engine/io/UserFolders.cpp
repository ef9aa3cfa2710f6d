/*
 * Asks the desktop's own tool for the pictures folder, with a fallback under HOME, and shortens
 * paths under HOME for display.
 */
#include "engine/io/UserFolders.h"

#include <cstdlib>

#include "engine/io/Process.h"

namespace engine {

std::string UserFolders::Pictures() {
    if (!Process::FindOnPath("xdg-user-dir").empty()) {
        if (std::optional<std::string> answer = Process::RunAndRead({"xdg-user-dir", "PICTURES"})) {
            std::string folder = *answer;
            while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
            // Only an absolute path is taken; any other answer falls through to HOME.
            if (!folder.empty() && folder.front() == '/') return folder;
        }
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    return std::string(home) + "/Pictures";
}

std::string UserFolders::ForPlayer(const std::string& path) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return path;
    std::string prefix = home;
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    if (path == prefix) return "~";
    // The slash after the prefix must match too: with HOME=/home/me, /home/me/a.png becomes
    // ~/a.png, but /home/meg/a.png stays as it is.
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 && path[prefix.size()] == '/')
        return "~" + path.substr(prefix.size());
    return path;
}

}  // namespace engine
