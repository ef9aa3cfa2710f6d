#pragma once

#include <string>
#include <vector>

#include "game/core/LevelDataModel.h"

namespace editor {

// The level-shape file as the editor reads and rewrites it. The editor works on a designer's
// whole file: unlike the game, which drops a level it cannot play, it must keep every record
// it was given, so a file holding anything it cannot read back is refused as a whole rather
// than saved without it.
class LevelFile {
public:
    struct ReadResult {
        bool ok = false;
        std::string error;  // what was wrong, naming the file; empty when ok
        std::vector<game::LevelDataModel> records;
    };

    // A missing or blank file is an empty list: the designer starts a new file there. Text that
    // is not an array of level records is refused, naming the byte or the record at fault.
    static ReadResult Read(const std::string& path);

    // Replaces the file with `records` in the file format: the new text goes to a temporary
    // file beside it, flushed, then renamed over it, and the text the file held before is kept
    // as `path + ".bak"`. At every moment the file is whole, either old or new. On failure
    // the file is untouched and `error` says why.
    static bool Write(const std::string& path, const std::vector<game::LevelDataModel>& records, std::string& error);
};

}  // namespace editor
