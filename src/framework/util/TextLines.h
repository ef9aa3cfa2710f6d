#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vudura {

// Splits configuration text into lines at "\n", "\r\n" or a lone "\r", as files from any
// editor arrive; the separators are not part of the lines.
class TextLines {
public:
    static std::vector<std::string_view> Split(std::string_view text);
    static std::vector<std::string_view> SplitAt(std::string_view text, char separator);
};

}  // namespace Vudura
