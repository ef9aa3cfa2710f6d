#include "game/app/CommandLine.h"

#include <charconv>

namespace game {
namespace {

bool ParseCount(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

}  // namespace

bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--option=value" and "--option value" both work.
        std::string name = arg, value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            if (size_t eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        }
        auto takeValue = [&](std::string& into) {
            if (inlineValue) {
                into = value;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };

        if (name == "-h" || name == "--help") {
            out.showHelp = true;
        } else if (name == "--version") {
            out.showVersion = true;
        } else if (name == "--headless") {
            out.headless = true;
        } else if (name == "--data-dir") {
            if (!takeValue(out.dataDir)) return false;
            if (out.dataDir.empty()) {
                error = "option --data-dir needs a folder";
                return false;
            }
        } else if (name == "--frames") {
            std::string text;
            if (!takeValue(text)) return false;
            int frames = 0;
            if (!ParseCount(text, frames)) {
                error = "option --frames needs a whole number of frames, not \"" + text + "\"";
                return false;
            }
            out.frames = frames;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

std::string CommandLine::HelpText(const std::string& program) {
    return "Usage: " + program + " [options]\n"
           "Cube Pairs: turn the shape, tap two cubes with the same picture, beat the clock.\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR   keep preferences, saves and logs in DIR\n"
           "                   (default $XDG_DATA_HOME/cubepairs, i.e. ~/.local/share/cubepairs)\n"
           "  --headless       run without a window\n"
           "  --frames N       stop after N frames (headless runs and scripts)\n"
           "  --version        print the version and exit\n"
           "  -h, --help       print this help and exit\n";
}

std::string CommandLine::VersionText() { return std::string("cubepairs ") + CUBEPAIRS_VERSION + "\n"; }

}  // namespace game
