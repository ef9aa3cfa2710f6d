/*
 * Turns the argument list into an EditorCommandLine and supplies the help and version texts.
 * Arguments are read left to right, and the first bad one stops the parse with a message in error.
 * Fields are written as their options are met, so after a failure out may be partly filled.
 * Options not given keep the values out came with, and a repeated value option keeps its last
 * value.
 */
#include "editor/app/EditorCommandLine.h"

#include <charconv>

namespace editor {
namespace {

// The whole text must be a number: "12x" fails because reading stops before the x, and an empty or
// overflowing text fails through the error code. As out may be written even when the result is
// false, callers pass a local.
bool ParseCount(const std::string& text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, 10);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool EditorCommandLine::Parse(const std::vector<std::string>& args, EditorCommandLine& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        if (name.rfind("--", 0) == 0) {
            // Splits at the first "=", so "--file=a=b.json" gives the value "a=b.json".
            if (size_t eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlineValue = true;
            }
        }
        auto takeValue = [&](std::string& into) {
            if (inlineValue) {
                into = value;
            } else if (i + 1 < args.size()) {
                // Moves the outer loop's index too, so the value is not read again as an option.
                into = args[++i];
            } else {
                error = "option " + name + " needs a value";
                return false;
            }
            // Refusing empty values lets an empty string field mean "not given", which the --level
            // test below and EditorApp rely on.
            if (into.empty()) {
                error = "option " + name + " needs a value";
                return false;
            }
            return true;
        };
        auto takeNumber = [&](int& into, int least) {
            std::string text;
            if (!takeValue(text)) return false;
            if (!ParseCount(text, into) || into < least) {
                error = "option " + name + " needs a number (" + std::to_string(least) + " or more), not \"" + text + "\"";
                return false;
            }
            return true;
        };
        if (name == "-h" || name == "--help") {
            // Only recorded; parsing goes on, so a bad option after it still fails the parse.
            out.showHelp = true;
        } else if (name == "--version") {
            out.showVersion = true;
        } else if (name == "--headless") {
            out.headless = true;
        } else if (name == "--no-vsync") {
            out.vsync = false;
        } else if (name == "--file") {
            if (!takeValue(out.file)) return false;
        } else if (name == "--data-dir") {
            if (!takeValue(out.dataDir)) return false;
        } else if (name == "--screenshot") {
            if (!takeValue(out.screenshot)) return false;
        } else if (name == "--lang") {
            if (!takeValue(out.language)) return false;
        } else if (name == "--level") {
            int level = 0;
            if (!takeNumber(level, 1)) return false;
            out.level = level;
        } else if (name == "--frames") {
            int frames = 0;
            if (!takeNumber(frames, 1)) return false;
            out.frames = frames;
        } else {
            // Quotes the argument as typed, including a "=value" part that name has lost.
            error = "unknown option " + args[i];
            return false;
        }
    }
    // Checked after the loop, so --level may come before --file.
    if (out.level && out.file.empty()) {
        error = "option --level needs --file (the level is one of that file's)";
        return false;
    }
    return true;
}

// The defaults quoted here, 60 frames and level 1, repeat values set in EditorApp.cpp and must
// change with them.
std::string EditorCommandLine::HelpText(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "The level editor of Cube Pairs: place blocks on layers, deal pictures, check and save levels.\n\n"
           "  --file PATH      open this level file at once (made empty when missing)\n"
           "  --level N        with --file: edit level N (default 1)\n"
           "  --data-dir DIR   keep the log and trial files in DIR\n"
           "  --headless       run without a window\n"
           "  --screenshot FILE  render --frames frames (default 60), save the last as PNG, exit\n"
           "  --frames N       stop after N frames\n"
           "  --lang CODE      show the texts in this language (en, zh_CN)\n"
           "  --no-vsync       do not wait for the display (benchmarks)\n"
           "  --version        print the version and exit\n"
           "  -h, --help       print this help and exit\n";
}

std::string EditorCommandLine::VersionText() { return std::string("cubepairs-editor ") + CUBEPAIRS_VERSION + "\n"; }

}  // namespace editor
