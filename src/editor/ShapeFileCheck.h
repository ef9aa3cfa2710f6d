#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace editor {

// A whole level-shape file judged level by level: each record must pass the game's own checks
// when the file is loaded and then be clearable without props.
class ShapeFileCheck {
public:
    enum class Status { Solvable, Unsolvable, Invalid };

    struct Level {
        // The record's id, or 0 when it has none that can be used; `name` is how it is reported.
        int id = 0;
        std::string name;
        int blocks = 0;
        int pictures = 0;
        Status status = Status::Invalid;
        // Why an invalid level was rejected, or how an unsolvable one gets stuck.
        std::string detail;
    };

    struct Report {
        // False when the file could not be read or is not an array of level records.
        bool readable = false;
        std::string error;
        std::vector<Level> levels;
        // Readable, holds levels and every one of them is solvable.
        bool Passed() const;
    };

    static Report CheckText(std::string_view text, std::string_view sourceName);
    static Report CheckFile(const std::string& path);

    // "level 3: 40 blocks, 12 pictures, solvable" and the like.
    static std::string Describe(const Level& level);
};

}  // namespace editor
