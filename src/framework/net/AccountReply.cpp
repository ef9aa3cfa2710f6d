/*
 * Turns an encrypted reply into an AccountReply through a chain of checks: trim, length,
 * decryption, JSON, then the individual fields. The first check that fails writes its reason to
 * error and returns with ok still false.
 */
#include "framework/net/AccountReply.h"

#include <limits>
#include <stdexcept>

#include "framework/util/ToolMgrBehaviour.h"

namespace Vudura {

namespace {

// Servers end a body with a line break now and then; it is not part of the hex text.
std::string_view TrimSpace(std::string_view text) {
    // The result is a view into the caller's text, and text of nothing but these characters comes
    // out empty.
    auto space = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

AccountReply AccountReply::Read(std::string_view cipherHex, std::string_view desKey) {
    AccountReply reply;
    cipherHex = TrimSpace(cipherHex);
    if (cipherHex.empty()) {
        reply.error = "the reply is empty";
        return reply;
    }
    // Checked before decrypting, so an oversized reply costs no decryption or parsing; exactly
    // 1048576 characters still pass.
    if (cipherHex.size() > MAX_REPLY_CHARS) {
        reply.error = "the reply is longer than " + std::to_string(MAX_REPLY_CHARS) + " characters";
        return reply;
    }
    try {
        reply.plainText = ToolMgrBehaviour::DESDecrypt(cipherHex, desKey);
    } catch (const std::invalid_argument& e) {
        reply.error = std::string("the reply does not decrypt: ") + e.what();
        return reply;
    }
    // The false argument makes malformed text yield a discarded value instead of an exception.
    nlohmann::json json = nlohmann::json::parse(reply.plainText, nullptr, false);
    if (json.is_discarded()) {
        reply.error = "the reply is not JSON";
        return reply;
    }
    if (!json.is_object()) {
        reply.error = "the reply is not a JSON object";
        return reply;
    }
    auto code = json.find("ret_code");
    if (code == json.end() || !code->is_number_integer()) {
        reply.error = "the reply has no whole-number ret_code";
        return reply;
    }
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each is
    // compared in its own type. 2147483648 is refused and -2147483648 fits; read as signed,
    // 18446744073709551615 would become -1 and pass.
    const bool fits = code->is_number_unsigned()
                          ? code->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                          : code->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                code->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        reply.error = "the reply's ret_code does not fit 32 bits";
        return reply;
    }
    // Set before the message is checked, so a reply that fails below still carries its code; look
    // at ok first.
    reply.ret_code = code->get<int>();
    auto message = json.find("ret_message");
    if (message != json.end() && !message->is_null()) {
        if (!message->is_string()) {
            reply.error = "the reply's ret_message is not text";
            return reply;
        }
        reply.ret_message = message->get<std::string>();
    }
    auto data = json.find("ret_data");
    // Copied out because the parsed document ends with this call.
    if (data != json.end()) reply.ret_data = *data;
    reply.ok = true;
    return reply;
}

}  // namespace Vudura
