/*
 * Looks a text up in the active catalogue and fills its numbered places. TrFormat translates
 * first, so the id must be the pattern with its places still in it, and the arguments themselves
 * are never translated.
 */
#include "engine/i18n/Tr.h"

#include "engine/i18n/I18n.h"

namespace engine {

std::string Tr(std::string_view msgid) {
    if (msgid.empty()) return {};
    if (const Catalogue* catalogue = I18n::Active()) {
        if (const std::string* text = catalogue->Find(msgid)) return *text;
    }
    return std::string(msgid);
}

std::string TrFormat(std::string_view msgid, std::initializer_list<std::string_view> args) {
    return FormatText(Tr(msgid), args);
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only "{digit}" is a place; markup such as "<color=#FFD34D>" and other braces pass as written.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '0');
            if (index < args.size()) {
                out += *(args.begin() + index);
                // The loop's own step passes the third character. Arguments are not scanned again:
                // "{0}/{1}" with "{1}" and "5" gives "{1}/5".
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace engine
