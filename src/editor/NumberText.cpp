#include "editor/NumberText.h"

#include <charconv>

#include "engine/core/Log.h"

namespace editor {

NumberText::Parsed NumberText::Parse(const std::string& text) {
    if (text.empty()) return {};
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes no leading '+', which a designer may type.
    if (*first == '+' && text.size() > 1 && first[1] != '-') ++first;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc() || end != last) return {Kind::NotANumber, 0};
    return {Kind::Number, value};
}

std::optional<int> NumberText::ForInput(const std::string& inputName, const std::string& text) {
    const Parsed parsed = Parse(text);
    if (parsed.kind == Kind::NotANumber) {
        engine::Log::Warning(inputName + ": \"" + text + "\" is not a whole number; ignored");
        return std::nullopt;
    }
    if (parsed.kind == Kind::Empty) return std::nullopt;
    return parsed.value;
}

}  // namespace editor
