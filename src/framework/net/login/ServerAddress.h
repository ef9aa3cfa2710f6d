#pragma once

#include <optional>
#include <string_view>

namespace Vudura {

// What a player or a server list may name as the login server. The link connects to numeric
// addresses only (no name lookup runs on its connect thread), so an address is four decimal
// parts of 0..255 split by dots, each written without a sign, blanks or a leading zero
// ("010" would read as octal to some tools and as ten to others). A port is a decimal number
// of 1..65535, nothing around it.
class ServerAddress {
public:
    static bool IsIp(std::string_view text);
    // nullopt for anything that is not a usable port, 0 included.
    static std::optional<int> ParsePort(std::string_view text);
};

}  // namespace Vudura
