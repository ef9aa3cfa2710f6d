#include <iostream>
#include <string>
#include <vector>

#include "editor/app/EditorApp.h"
#include "editor/app/EditorCommandLine.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    editor::EditorCommandLine options;
    std::string error;
    if (!editor::EditorCommandLine::Parse(args, options, error)) {
        std::cerr << "cubepairs-editor: " << error << "\nTry 'cubepairs-editor --help'.\n";
        return 2;
    }
    if (options.showHelp) {
        std::cout << editor::EditorCommandLine::HelpText("cubepairs-editor");
        return 0;
    }
    if (options.showVersion) {
        std::cout << editor::EditorCommandLine::VersionText();
        return 0;
    }
    return editor::EditorApp(std::move(options), argv[0]).Run();
}
