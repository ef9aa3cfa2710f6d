#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// What the player or a script asked for on the command line.
struct CommandLine {
    bool showHelp = false;
    bool showVersion = false;
    bool headless = false;
    std::string dataDir;  // empty: the default per-user folder
    std::optional<int> frames;

    // Fills `out` from argv; on a bad option returns false and sets `error` to a message for the user.
    static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static std::string HelpText(const std::string& program);
    static std::string VersionText();
};

}  // namespace game
