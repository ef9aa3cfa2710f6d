#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vudura {

// The byte and text helpers of the networking and account layers: digests, the two DES forms,
// RSA, hexadecimal, and the login screens' text checks. Stateless; any thread may call them
// (the server link encrypts on its worker threads).
//
// Keys and salts come from the application data record's settings and are never logged.
// Where a caller hands in something that cannot be worked on (an odd hex text, a wrong key,
// too much data for RSA) the operation throws std::invalid_argument with a message that names
// the problem, never the key.
class ToolMgrBehaviour {
public:
    // Upper-case hex MD5 of the UTF-8 bytes (32 characters).
    static std::string MD5Encrypt32(std::string_view password);
    // The login signature: szTimeStamp = Unix milliseconds now, result = MD5Encrypt32(stamp + salt)
    // with the login salt of AppBaseDataVO.
    static std::string GetLoginMD5(std::string& szTimeStamp);
    static std::string GetLoginMD5(std::string& szTimeStamp, std::int64_t nowMs, std::string_view salt);

    static std::string BytesToStr16(std::span<const std::uint8_t> bytes);
    // Spaces are removed first; an odd count or a non-hex digit throws.
    static std::vector<std::uint8_t> StrToToHexByte(std::string_view hexString);

    // The server-link form: Base64 text of the input (zeros trimmed), DES-ECB with zero padding.
    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> InputByteArray, std::string_view sKey);
    // DES-ECB, zero characters trimmed from both ends, Base64-decoded. Throws on a ciphertext
    // that is not whole blocks or does not decode.
    static std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> InputByteArray, std::string_view sKey);
    // The same two forms into a buffer of the caller's, for the link's per-packet path: the
    // ciphertext goes to `out` from `offset` on (`out` is resized to end with it), the decrypted
    // bytes replace `out`. No text or intermediate copy is made; the errors are Encrypt's and
    // Decrypt's.
    static void EncryptInto(std::span<const std::uint8_t> InputByteArray, std::string_view sKey,
                            std::vector<std::uint8_t>& out, std::size_t offset);
    static void DecryptInto(std::span<const std::uint8_t> InputByteArray, std::string_view sKey,
                            std::vector<std::uint8_t>& out);

    // The account-service form: DES-CBC, PKCS #7, key and IV the key text, upper-case hex.
    static std::string DESEncrypt(std::string_view pToEncrypt, std::string_view sKey);
    static std::string DESDecrypt(std::string_view pToDecrypt, std::string_view sKey);
    // Byte forms: the input goes through Base64 first; the hex text is returned as its bytes.
    static std::vector<std::uint8_t> DESEncrypt(std::span<const std::uint8_t> InputByteArray, std::string_view sKey);
    // Returns the plain bytes without undoing the Base64 (so, the Base64 text of the original).
    static std::vector<std::uint8_t> DESDecrypt(std::span<const std::uint8_t> InputByteArray, std::string_view sKey);

    // RSA with PKCS #1 v1.5 padding; `encoding` names the text's encoding ("UTF-8" is the one
    // supported; others throw). Results and ciphertext inputs are Base64.
    static std::string EncryptJava(std::string_view publicKeyJava, std::string_view data, std::string_view encoding);
    static std::string EncryptCSharp(std::string_view publicKeyCSharp, std::string_view data, std::string_view encoding);
    static std::string EncryptPEM(std::string_view publicKeyPEM, std::string_view data, std::string_view encoding);
    static std::string DecryptJava(std::string_view privateKeyJava, std::string_view data, std::string_view encoding);
    static std::string DecryptCSharp(std::string_view privateKeyCSharp, std::string_view data, std::string_view encoding);
    static std::string DecryptPEM(std::string_view privateKeyPEM, std::string_view data, std::string_view encoding);

    static bool IsPhoneNum(std::string_view phonenumber);
    // The referrer and channel an install link left on the clipboard ("channelCode=7&nPlayerId=42"):
    // both 0 unless the text names one of them. The clipboard is anyone's to fill, so a value
    // that is not a plain decimal int32 of at most 10 digits, and a text over 4 KB, are ignored.
    static void GetFatherId(std::string_view clipboardText, int& fatherId, int& channelCode);
    // The same from the platform's clipboard.
    static void GetFatherId(int& fatherId, int& channelCode);
    // Removes every character outside the basic multilingual plane (UTF-16 surrogates there).
    static std::string RejectStr(std::string_view str);
    static bool CheckIsFormat(std::string_view strRegex, std::string_view strValue);
    static bool CheckIsUrlFormat(std::string_view strValue);
    static bool CheckBankCardNo(std::string_view no);
};

}  // namespace Vudura
