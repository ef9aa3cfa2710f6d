#pragma once

#include <optional>
#include <string>

namespace editor {

// What the editor's number inputs accept: a decimal integer, optionally signed, nothing else
// (no spaces, no fraction, nothing past the range of int).
struct NumberText {
    enum class Kind { Empty, Number, NotANumber };
    struct Parsed {
        Kind kind = Kind::Empty;
        int value = 0;
    };
    static Parsed Parse(const std::string& text);
    // Parses for an input named `inputName`: text that is not a number is logged and yields none,
    // as does empty text (silently).
    static std::optional<int> ForInput(const std::string& inputName, const std::string& text);
};

}  // namespace editor
