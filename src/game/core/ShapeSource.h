#pragma once

#include <optional>
#include <string>

namespace game {

// Where the level shapes come from: the built-in "Config/Shape", or a designer's file named on
// the command line (--shape-file), which the hall and a board opened alone then read instead.
class ShapeSource {
public:
    struct Text {
        std::string text;
        std::string sourceName;  // for log lines: the file's path or the resource's name
    };

    // An empty path goes back to the built-in shapes.
    static void SetFile(std::string path);
    static const std::string& File();
    // The shapes' text, or none (logged) when the file or resource cannot be read.
    static std::optional<Text> Load();
};

}  // namespace game
