#pragma once

#include <optional>
#include <string>
#include <vector>

namespace editor {

// What the designer asked the editor for on the command line.
struct EditorCommandLine {
    bool showHelp = false;
    bool showVersion = false;
    bool headless = false;
    bool vsync = true;
    std::string file;  // open this level file at once, skipping the choice
    std::optional<int> level;
    std::string dataDir;
    std::string screenshot;
    std::optional<int> frames;
    int windowWidth = 1280;
    int windowHeight = 800;
    std::string language;

    static bool Parse(const std::vector<std::string>& args, EditorCommandLine& out, std::string& error);
    static std::string HelpText(const std::string& program);
    static std::string VersionText();
};

}  // namespace editor
