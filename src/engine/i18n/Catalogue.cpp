/*
 * Keeps translations in a hash map and the header text in a string of its own, so the header adds
 * nothing to Size() and Find never returns it. HeaderField scans that text again on each call.
 */
#include "engine/i18n/Catalogue.h"

#include <utility>

namespace engine {

void Catalogue::Add(std::string msgid, std::string msgstr) {
    // The entry with the empty id is the catalogue's header, never a text to show.
    if (msgid.empty()) {
        m_header = std::move(msgstr);
        return;
    }
    m_entries.insert_or_assign(std::move(msgid), std::move(msgstr));
}

const std::string* Catalogue::Find(std::string_view msgid) const {
    auto it = m_entries.find(msgid);
    return it == m_entries.end() ? nullptr : &it->second;
}

std::string Catalogue::HeaderField(std::string_view name) const {
    std::string_view rest = m_header;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The colon must follow the name directly, so "Plural" does not match "Plural-Forms: x";
        // the size test keeps line[name.size()] in range.
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':') {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            return std::string(value);
        }
    }
    return {};
}

}  // namespace engine
