#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Vudura {

// Form fields for a POST body, kept in the order they were added (the account service signs
// them in that order), encoded as application/x-www-form-urlencoded.
class WWWForm {
public:
    void AddField(const std::string& name, const std::string& value);
    // "time=1&sign=AB&phone=138..." : letters, digits and "*-._" as they are, a space as "+",
    // every other byte of the UTF-8 text as %XX.
    std::string Encode() const;

    const std::vector<std::pair<std::string, std::string>>& Fields() const { return m_fields; }

private:
    std::vector<std::pair<std::string, std::string>> m_fields;
};

}  // namespace Vudura
