#pragma once

#include <string>
#include <string_view>

namespace engine {

// Appends whole lines to a file that several processes (a game and a tool, two game instances)
// may be appending to at once.
//
// Each line reaches the file in one write on a descriptor opened with O_APPEND, so the kernel
// places it after everything written before it and no other appender's bytes land inside it; a
// crash before the write leaves nothing, after it the whole line. Nothing is logged here: the
// caller decides how often a failing file is worth a log line.
class LineAppender {
public:
    // line must not hold a line break; one is added. On failure returns false and, when error is
    // given, says why (with the path).
    static bool Append(const std::string& path, std::string_view line, std::string* error = nullptr);
};

}  // namespace engine
