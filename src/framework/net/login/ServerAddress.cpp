/*
 * Checks address and port text by strict decimal parsing. Both public functions go through
 * Decimal, which limits the digits, and then apply their own range.
 */
#include "framework/net/login/ServerAddress.h"

namespace Vudura {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, at most `maxDigits` of them, no leading zero; nullopt otherwise.
std::optional<long> Decimal(std::string_view text, std::size_t maxDigits) {
    // The digit limit (3 or 5 here) also keeps `value` far from overflow.
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    if (text.size() > 1 && text[0] == '0') return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

bool ServerAddress::IsIp(std::string_view text) {
    int parts = 0;
    while (true) {
        const std::size_t dot = text.find('.');
        // Without a dot, substr takes all that is left.
        const std::optional<long> part = Decimal(text.substr(0, dot), 3);
        if (!part || *part > 255) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
        // A dot after the fourth part is refused here, so "1.2.3.4." fails, while "1.2.3" leaves
        // the loop with three parts.
        if (parts == 4) return false;
    }
    return parts == 4;
}

std::optional<int> ServerAddress::ParsePort(std::string_view text) {
    const std::optional<long> port = Decimal(text, 5);
    if (!port || *port < 1 || *port > 65535) return std::nullopt;
    return static_cast<int>(*port);
}

}  // namespace Vudura
