#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// One language's translations: message id (the text as the game writes it) to the text shown.
// Plural entries keep their first form; a context, when a file has one, stays part of the id
// (context, byte 4, id) as GNU gettext writes it.
class Catalogue {
public:
    // Replaces an earlier translation of the same id.
    void Add(std::string msgid, std::string msgstr);
    // Null when the id has no translation.
    const std::string* Find(std::string_view msgid) const;
    std::size_t Size() const { return m_entries.size(); }

    // The value of one field of the header entry ("Language", "Plural-Forms"); empty when absent.
    std::string HeaderField(std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> m_entries;
    std::string m_header;
};

}  // namespace engine
