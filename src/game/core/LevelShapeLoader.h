#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/LevelDataModel.h"

namespace game {

// Reads the level-shape file and keeps only levels that can be laid out and finished.
//
// A record is rejected, with one error line "<source>: level <id> rejected: <reason>" (or
// "record #<position>" when it has no usable id), when its values are of the wrong kind, its id
// is missing or below 1, its shape rows and picture codes differ in number or are none, a code
// names no picture, a cell lies outside 0..99, two blocks overlap (every coordinate closer than
// 2), or a material occurs an odd number of times. Among the records that pass, a repeated id
// keeps its first record, and ids must then run 1..L: records beyond the first missing id are
// rejected too, since the board looks levels up by an id clamped to the level count.
class LevelShapeLoader {
public:
    // Records in file order. Text that is not a JSON array logs an error naming the source
    // and the byte where parsing stopped and yields no records; blank text yields none with a
    // warning. Never throws.
    static std::vector<LevelDataModel> Parse(std::string_view text, std::string_view sourceName);

    // Parse of a file's text, the path standing as the source name; an unreadable file logs an
    // error and yields no records.
    static std::vector<LevelDataModel> LoadFile(const std::string& path);

    // The whole file as the editor writes it: "[", one record per line, each line but the last
    // ending in ",", then "]", with CR LF line ends.
    static std::string ToFileText(const std::vector<LevelDataModel>& records);
};

}  // namespace game
