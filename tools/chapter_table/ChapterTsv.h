#pragma once

#include <optional>
#include <string>

#include "game/progress/chapter.h"

namespace tools {

// The designers' chapter table as a tab-separated text: lines starting with '#' and blank lines
// are notes; the first other line names the columns (id, BoxGrade, RegroupNum, PropNum, Time,
// Bg, in any order); every line after it is one level. The ids must run from 1 without gaps,
// since every playable level needs a row.
class ChapterTsv {
public:
    // The table, or nothing after writing what is wrong (file and line) to error.
    static std::optional<game::chapter> Parse(const std::string& text, const std::string& fileName, std::string& error);
};

}  // namespace tools
