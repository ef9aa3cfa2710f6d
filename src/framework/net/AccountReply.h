#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Vudura {

// One reply of the account web service, read: hexadecimal DES-CBC text under the reply key,
// decrypted to UTF-8 JSON, its ret_code, ret_message and ret_data taken out. The reply comes
// from outside, so every way it can be wrong ends in `error`, never in an exception.
struct AccountReply {
    // Replies are small JSON records; anything much longer is not one of them.
    static constexpr std::size_t MAX_REPLY_CHARS = 1u << 20;

    bool ok = false;
    // Why the reply could not be read (empty when ok).
    std::string error;
    // The decrypted text, for the log line of a reply that is not JSON ("" when it did not decrypt).
    std::string plainText;
    int ret_code = 0;
    std::string ret_message;
    // Null when the reply has none.
    nlohmann::json ret_data;

    static AccountReply Read(std::string_view cipherHex, std::string_view desKey);
};

}  // namespace Vudura
