/*
 * Collects form fields and joins them into one URL-encoded body, escaping names and values alike
 * so that a "&" or "=" inside them cannot be taken for a separator.
 */
#include "framework/res/WWWForm.h"

namespace Vudura {

namespace {

void AppendEscaped(std::string& out, const std::string& text) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    // Unsigned, so bytes from 0x80 up give a digit index of 0 to 15: 0xE4 becomes "%E4".
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
                           c == '-' || c == '.' || c == '_';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += DIGITS[c >> 4];
            out += DIGITS[c & 15];
        }
    }
}

}  // namespace

void WWWForm::AddField(const std::string& name, const std::string& value) { m_fields.emplace_back(name, value); }

std::string WWWForm::Encode() const {
    std::string out;
    for (const auto& [name, value] : m_fields) {
        if (!out.empty()) out += '&';
        AppendEscaped(out, name);
        out += '=';
        AppendEscaped(out, value);
    }
    return out;
}

}  // namespace Vudura
