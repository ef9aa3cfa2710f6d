#include "engine/io/UserFolders.h"

#include <cstdlib>

#include "engine/io/Process.h"

namespace engine {

std::string UserFolders::Pictures() {
    if (!Process::FindOnPath("xdg-user-dir").empty()) {
        if (std::optional<std::string> answer = Process::RunAndRead({"xdg-user-dir", "PICTURES"})) {
            std::string folder = *answer;
            while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
            if (!folder.empty() && folder.front() == '/') return folder;
        }
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    return std::string(home) + "/Pictures";
}

}  // namespace engine
