/*
 * Converts between plain data and the encrypted, hashed or hexadecimal forms used by networking
 * and login, and checks texts such as phone and card numbers. Two DES paths exist and cannot read
 * each other's output: Encrypt and Decrypt use ECB over zero-padded Base64, while DESEncrypt and
 * DESDecrypt use CBC and hex text. The RSA methods differ only in how the key is loaded;
 * RsaEncrypt and RsaDecrypt do the rest. Nothing is kept between calls apart from a per-thread
 * scratch buffer and the compiled phone pattern.
 */
#include "framework/util/ToolMgrBehaviour.h"

#include <charconv>
#include <chrono>
#include <regex>
#include <stdexcept>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Des.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/RsaKey.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/sdk/SdkMgr.h"
#include "framework/util/RSAExtensions.h"

namespace Vudura {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Interior zeros stay; only the two ends are cut. DecryptInto relies on this to drop the padding
// EncryptInto added.
std::string_view TrimZeros(std::string_view text) {
    while (!text.empty() && text.front() == '\0') text.remove_prefix(1);
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    return text;
}

// Only UTF-8 is spoken by the account service and the server; any other name is a caller's
// mistake better caught than silently mis-encoded.
void CheckEncoding(std::string_view encoding) {
    std::string lower;
    for (char c : encoding) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower != "utf-8" && lower != "utf8") throw std::invalid_argument("text encoding not supported: " + std::string(encoding));
}

// Takes over the key and frees it on return. The encoding is checked before the key, so an
// unsupported name is the error reported even when the loader returned null.
std::string RsaEncrypt(std::unique_ptr<engine::RsaKey> key, std::string_view data, std::string_view encoding) {
    CheckEncoding(encoding);
    if (!key) throw std::invalid_argument("RSA: the public key could not be read");
    // PKCS #1 v1.5 padding needs 11 bytes, so a 1024-bit key takes at most 128 - 11 = 117 bytes of
    // data; longer data is refused, not split.
    auto cipher = key->Encrypt(AsBytes(data));
    if (!cipher)
        throw std::invalid_argument("RSA: " + std::to_string(data.size()) + " bytes do not fit one PKCS #1 block of a " +
                                    std::to_string(key->SizeBytes() * 8) + "-bit key");
    return engine::Base64::Encode(*cipher);
}

std::string RsaDecrypt(std::unique_ptr<engine::RsaKey> key, std::string_view data, std::string_view encoding) {
    CheckEncoding(encoding);
    // The IsPrivate test matters for DecryptCSharp: FromXmlString also reads public XML, so a
    // non-null key can still lack the private part.
    if (!key || !key->IsPrivate()) throw std::invalid_argument("RSA: the private key could not be read");
    auto cipher = engine::Base64::Decode(data);
    if (!cipher) throw std::invalid_argument("RSA: the ciphertext is not Base64");
    auto plain = key->Decrypt(*cipher);
    if (!plain) throw std::invalid_argument("RSA: the ciphertext does not decrypt with this key");
    return AsText(*plain);
}

// The key text serves as both key and IV, so nothing but sKey is needed to reverse it. PKCS #7
// adds 1 to 8 bytes: 8 bytes of data become 16 of ciphertext.
Bytes DesCbc(bool encrypt, std::span<const std::uint8_t> data, std::string_view sKey) {
    auto out = encrypt ? engine::Des::EncryptCbcPkcs7(AsBytes(sKey), AsBytes(sKey), data)
                       : engine::Des::DecryptCbcPkcs7(AsBytes(sKey), AsBytes(sKey), data);
    if (!out) throw std::invalid_argument(encrypt ? "DES: encryption failed (is the key 8 characters?)"
                                                  : "DES: the ciphertext does not decrypt with this key");
    return *out;
}

}  // namespace

std::string ToolMgrBehaviour::MD5Encrypt32(std::string_view password) {
    const auto digest = engine::Md5::Digest(AsBytes(password));
    return BytesToStr16(digest);
}

// Hashes the stamp text followed by the salt, in that order, and hands the same stamp back through
// szTimeStamp, replacing what it held. A stamp of 1000 and a salt of "ab" hash "1000ab".
std::string ToolMgrBehaviour::GetLoginMD5(std::string& szTimeStamp, std::int64_t nowMs, std::string_view salt) {
    szTimeStamp = std::to_string(nowMs);
    return MD5Encrypt32(szTimeStamp + std::string(salt));
}

std::string ToolMgrBehaviour::GetLoginMD5(std::string& szTimeStamp) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return GetLoginMD5(szTimeStamp, now.count(), AppBaseDataVO::Ins().SLoginSalt);
}

std::string ToolMgrBehaviour::BytesToStr16(std::span<const std::uint8_t> bytes) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
    return out;
}

std::vector<std::uint8_t> ToolMgrBehaviour::StrToToHexByte(std::string_view hexString) {
    std::string digits;
    for (char c : hexString)
        if (c != ' ') digits += c;
    // Counted after the spaces are gone: "0A 3F" has four digits and gives two bytes, 10 and 63.
    // Other blanks such as tabs stay in and are refused below as non-digits.
    if (digits.size() % 2 != 0) throw std::invalid_argument("hex text has an odd number of digits");
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw std::invalid_argument("hex text holds a character that is not a hex digit");
    };
    Bytes out(digits.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(value(digits[2 * i]) * 16 + value(digits[2 * i + 1]));
    return out;
}

std::vector<std::uint8_t> ToolMgrBehaviour::Encrypt(std::span<const std::uint8_t> InputByteArray, std::string_view sKey) {
    std::vector<std::uint8_t> out;
    EncryptInto(InputByteArray, sKey, out, 0);
    return out;
}

std::vector<std::uint8_t> ToolMgrBehaviour::Decrypt(std::span<const std::uint8_t> InputByteArray, std::string_view sKey) {
    std::vector<std::uint8_t> out;
    DecryptInto(InputByteArray, sKey, out);
    return out;
}

// Bytes of out before offset are kept, so the caller may have written a header there. The input
// must not lie in out, since out is resized before the input is read.
void ToolMgrBehaviour::EncryptInto(std::span<const std::uint8_t> InputByteArray, std::string_view sKey,
                                   std::vector<std::uint8_t>& out, std::size_t offset) {
    // Base64 text never holds a zero character, so there is nothing to trim before the zero
    // padding: the text is written where the ciphertext goes and encrypted where it lies.
    const std::size_t text = engine::Base64::EncodedSize(InputByteArray.size());
    // Rounds up to whole 8-byte DES blocks: 4 characters give 8, 16 stay 16.
    const std::size_t padded = (text + 7) / 8 * 8;
    // One byte more than the ciphertext is held while the Base64 is written, so a write one past
    // the text stays inside the buffer even when the text fills its blocks.
    out.resize(offset + padded + 1);
    engine::Base64::EncodeTo(InputByteArray, reinterpret_cast<char*>(out.data() + offset));
    // resize leaves the old bytes of a reused buffer in place, so the padding has to be cleared
    // here; DecryptInto trims only zeros and would otherwise hand leftovers to the Base64 decoder.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(offset + text), out.end(), std::uint8_t{0});
    out.resize(offset + padded);
    std::uint8_t* cipher = out.data() + offset;
    if (!engine::Des::EcbBlocks(true, AsBytes(sKey), std::span<const std::uint8_t>(cipher, padded), cipher))
        throw std::invalid_argument("DES: encryption failed (is the key 8 characters?)");
}

void ToolMgrBehaviour::DecryptInto(std::span<const std::uint8_t> InputByteArray, std::string_view sKey,
                                   std::vector<std::uint8_t>& out) {
    // One scratch text per thread: the receive thread decrypts every frame through here.
    thread_local std::vector<std::uint8_t> plain;
    plain.resize(InputByteArray.size());
    if (InputByteArray.size() % 8 != 0 || !engine::Des::EcbBlocks(false, AsBytes(sKey), InputByteArray, plain.data()))
        throw std::invalid_argument("DES: the ciphertext is not whole blocks or the key is not 8 characters");
    const std::string_view text = TrimZeros(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    if (!engine::Base64::DecodeInto(text, out)) throw std::invalid_argument("DES: the decrypted text is not Base64");
}

std::string ToolMgrBehaviour::DESEncrypt(std::string_view pToEncrypt, std::string_view sKey) {
    return BytesToStr16(DesCbc(true, AsBytes(pToEncrypt), sKey));
}

std::string ToolMgrBehaviour::DESDecrypt(std::string_view pToDecrypt, std::string_view sKey) {
    return AsText(DesCbc(false, StrToToHexByte(pToDecrypt), sKey));
}

std::vector<std::uint8_t> ToolMgrBehaviour::DESEncrypt(std::span<const std::uint8_t> InputByteArray,
                                                       std::string_view sKey) {
    // 3 bytes become 4 Base64 characters, padded to one block of 8, then written as 16 hex digits.
    const std::string hex = DESEncrypt(engine::Base64::Encode(InputByteArray), sKey);
    return Bytes(hex.begin(), hex.end());
}

std::vector<std::uint8_t> ToolMgrBehaviour::DESDecrypt(std::span<const std::uint8_t> InputByteArray,
                                                       std::string_view sKey) {
    const std::string hex(InputByteArray.begin(), InputByteArray.end());
    return DesCbc(false, StrToToHexByte(hex), sKey);
}

std::string ToolMgrBehaviour::EncryptJava(std::string_view publicKeyJava, std::string_view data,
                                          std::string_view encoding) {
    return RsaEncrypt(RSAExtensions::FromPublicKeyJavaString(publicKeyJava), data, encoding);
}

std::string ToolMgrBehaviour::EncryptCSharp(std::string_view publicKeyCSharp, std::string_view data,
                                            std::string_view encoding) {
    return RsaEncrypt(RSAExtensions::FromXmlString(publicKeyCSharp), data, encoding);
}

std::string ToolMgrBehaviour::EncryptPEM(std::string_view publicKeyPEM, std::string_view data, std::string_view encoding) {
    return RsaEncrypt(RSAExtensions::LoadPublicKeyPEM(publicKeyPEM), data, encoding);
}

std::string ToolMgrBehaviour::DecryptJava(std::string_view privateKeyJava, std::string_view data,
                                          std::string_view encoding) {
    return RsaDecrypt(RSAExtensions::FromPrivateKeyJavaString(privateKeyJava), data, encoding);
}

std::string ToolMgrBehaviour::DecryptCSharp(std::string_view privateKeyCSharp, std::string_view data,
                                            std::string_view encoding) {
    return RsaDecrypt(RSAExtensions::FromXmlString(privateKeyCSharp), data, encoding);
}

std::string ToolMgrBehaviour::DecryptPEM(std::string_view privateKeyPEM, std::string_view data,
                                         std::string_view encoding) {
    return RsaDecrypt(RSAExtensions::LoadPrivateKeyPEM(privateKeyPEM), data, encoding);
}

void ToolMgrBehaviour::GetFatherId(std::string_view clipboardText, int& fatherId, int& channelCode) {
    constexpr std::size_t MAX_TEXT = 4096;
    constexpr std::size_t MAX_DIGITS = 10;
    // Set first so that every early return below leaves both at 0.
    fatherId = 0;
    channelCode = 0;
    if (clipboardText.size() > MAX_TEXT) return;
    if (clipboardText.find("channelCode") == std::string_view::npos && clipboardText.find("nPlayerId") == std::string_view::npos)
        return;
    auto parse = [](std::string_view text, int& out) {
        // The largest int, 2147483647, has ten digits. 9999999999 passes this length test and is
        // then refused by from_chars as out of range.
        if (text.empty() || text.size() > MAX_DIGITS) return;
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars accepts a minus, hence the sign test. A refused value leaves out as it was,
        // so an earlier good pair survives a later bad one.
        if (error == std::errc() && end == text.data() + text.size() && value >= 0) out = value;
    };
    std::size_t start = 0;
    while (start <= clipboardText.size()) {
        std::size_t amp = clipboardText.find('&', start);
        if (amp == std::string_view::npos) amp = clipboardText.size();
        const std::string_view pair = clipboardText.substr(start, amp - start);
        const std::size_t eq = pair.find('=');
        if (eq != std::string_view::npos) {
            const std::string_view name = pair.substr(0, eq);
            const std::string_view value = pair.substr(eq + 1);
            // The name only has to contain the key, because the first pair may carry the link
            // before its query: in "app?channelCode=7&nPlayerId=42" the first name is
            // "app?channelCode". When a name repeats, the last valid value wins.
            if (name.find("channelCode") != std::string_view::npos) parse(value, channelCode);
            else if (name.find("nPlayerId") != std::string_view::npos) parse(value, fatherId);
        }
        start = amp + 1;
    }
}

void ToolMgrBehaviour::GetFatherId(int& fatherId, int& channelCode) {
    GetFatherId(SdkMgr::Ins().GetTextFromClipboard(), fatherId, channelCode);
}

bool ToolMgrBehaviour::IsPhoneNum(std::string_view phonenumber) {
    static const std::regex PHONE(
        R"(((^13[0-9]{1}[0-9]{8}|^15[0-9]{1}[0-9]{8}|^14[0-9]{1}[0-9]{8}|^16[0-9]{1}[0-9]{8}|^17[0-9]{1}[0-9]{8}|^18[0-9]{1}[0-9]{8}|^19[0-9]{1}[0-9]{8})|^((\d{7,8})|(\d{4}|\d{3})-(\d{7,8})|(\d{4}|\d{3})-(\d{7,8})-(\d{4}|\d{3}|\d{2}|\d{1})|(\d{7,8})-(\d{4}|\d{3}|\d{2}|\d{1}))$))");
    // The mobile alternatives have no end anchor, so this length makes them exact. Of the landline
    // forms only those totalling 11 characters can pass: "010-1234567" does, a bare 8-digit number
    // does not.
    if (phonenumber.size() != 11) return false;
    return std::regex_search(phonenumber.begin(), phonenumber.end(), PHONE);
}

std::string ToolMgrBehaviour::RejectStr(std::string_view str) {
    // In UTF-8 the characters that need a surrogate pair in UTF-16 are exactly the four-byte
    // sequences, which start with 0xF0 to 0xF7.
    std::string out;
    out.reserve(str.size());
    for (std::size_t i = 0; i < str.size();) {
        const auto lead = static_cast<unsigned char>(str[i]);
        if (lead >= 0xF0 && lead <= 0xF7) {
            // A sequence cut short at the end moves i past the size, which ends the loop. Other
            // bytes are copied unchanged, without checking that they are valid UTF-8.
            i += 4;
            continue;
        }
        out += str[i++];
    }
    return out;
}

// Searches for the pattern anywhere in the value, so "\d+" accepts "a1"; a caller wanting a whole
// match must anchor with ^ and $. The pattern is compiled on each call.
bool ToolMgrBehaviour::CheckIsFormat(std::string_view strRegex, std::string_view strValue) {
    if (strValue.find_first_not_of(" \t\r\n") == std::string_view::npos) return false;
    try {
        const std::regex pattern{std::string(strRegex)};
        return std::regex_search(strValue.begin(), strValue.end(), pattern);
    } catch (const std::regex_error&) {
        throw std::invalid_argument("not a valid pattern: " + std::string(strRegex));
    }
}

bool ToolMgrBehaviour::CheckIsUrlFormat(std::string_view strValue) {
    // The hyphen in the path class is escaped: ECMAScript patterns refuse "\w-" as a range.
    return CheckIsFormat(R"((http://)?([\w-]+\.)+[\w-]+(/[\w\- ./?%&=]*)?)", strValue);
}

// The Luhn check over 8 to 19 digits, from the right: every second digit is doubled, and the sum
// must be a multiple of 10. "00000018" gives 8 + 2 = 10 and passes; "00000019" gives 11 and fails.
bool ToolMgrBehaviour::CheckBankCardNo(std::string_view no) {
    if (no.size() < 8 || no.size() > 19) return false;
    int sum = 0;
    bool doubled = false;
    for (auto it = no.rbegin(); it != no.rend(); ++it) {
        if (*it < '0' || *it > '9') return false;
        int digit = *it - '0';
        if (doubled) {
            digit *= 2;
            // Subtracting 9 adds the two digits of the product: 7 doubled is 14, and 14 - 9 = 5 =
            // 1 + 4.
            if (digit > 9) digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

}  // namespace Vudura
