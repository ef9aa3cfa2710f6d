/*
 * Cuts text into views at line ends or at a given character, without copying. The returned views
 * point into the caller's text, which must outlive them.
 */
#include "framework/util/TextLines.h"

namespace Vudura {

std::vector<std::string_view> TextLines::Split(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> TextLines::SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Unlike in Split, a trailing separator adds an empty part: "a,b," at ',' gives "a", "b" and
    // "", and empty text gives one empty part.
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace Vudura
