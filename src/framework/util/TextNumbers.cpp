/*
 * Turns configuration text into numbers and back with from_chars and to_chars, which ignore the
 * locale. Both parsers pass through NumberBody, which trims blanks and drops a leading plus, and
 * then succeed only if the whole remaining text was consumed.
 */
#include "framework/util/TextNumbers.h"

#include <charconv>
#include <cmath>

namespace Vudura {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// from_chars takes no leading '+', and its float form would take "inf" and "nan".
std::string_view NumberBody(std::string_view text, bool& ok) {
    text = TextNumbers::Trim(text);
    ok = !text.empty();
    if (!ok) return text;
    if (text[0] == '+') {
        text.remove_prefix(1);
        // from_chars accepts a minus, so without this test "+-5" would read as -5.
        if (text.empty() || text[0] == '-' || text[0] == '+') ok = false;
    }
    return text;
}

}  // namespace

std::string_view TextNumbers::Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int> TextNumbers::ParseInt(std::string_view text) {
    bool ok = false;
    text = NumberBody(text, ok);
    if (!ok) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Stopping early counts as failure: "12x" stops at the x and gives nothing, and "3000000000"
    // is reported as out of range.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> TextNumbers::ParseFloat(std::string_view text) {
    bool ok = false;
    text = NumberBody(text, ok);
    if (!ok) return std::nullopt;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string TextNumbers::FormatFixed(double value, int decimals) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // 1.5 at two decimals gives "1.50"; a text too long for the buffer, such as 1e70 with its
    // roughly 70 digits, gives "0".
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace Vudura
