/*
 * Converts RSA keys between Base64 DER, PEM, raw DER and the RSAKeyValue XML form. Base64 text is
 * stripped of whitespace, decoded and handed to the engine's DER reader; PEM is first reduced to
 * DER. The XML writer and reader are a matching pair, and the functions that return a key from
 * Base64 text pass it through both. Failure shows as a null key or, where XML is returned, an
 * empty string.
 */
#include "framework/util/RSAExtensions.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"

namespace Vudura {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string B64(const Bytes& b) { return engine::Base64::Encode(b); }

// The text between <tag> and </tag>, or nullopt. The key XML is flat and written by machines,
// so a search is all the parsing it needs; surrounding whitespace inside an element is allowed.
std::optional<Bytes> Element(std::string_view xml, std::string_view tag) {
    // The angle brackets are part of the search text, so "<D>" does not match inside "<DP>", nor
    // "<P>" inside "<DP>". An element written with attributes is not found, and the first match
    // wins.
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    const std::size_t a = xml.find(open);
    if (a == std::string_view::npos) return std::nullopt;
    const std::size_t b = xml.find(close, a + open.size());
    if (b == std::string_view::npos) return std::nullopt;
    std::string body;
    for (char c : xml.substr(a + open.size(), b - a - open.size()))
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') body += c;
    // A missing element and one with undecodable content both come back as nullopt, so callers
    // cannot tell them apart.
    return engine::Base64::Decode(body);
}

std::unique_ptr<engine::RsaKey> FromBase64Der(std::string_view text) {
    std::string body;
    // Whitespace is dropped so that keys wrapped over several lines decode like those on one line.
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') body += c;
    auto der = engine::Base64::Decode(body);
    if (!der) {
        engine::Log::Error("crypto: the RSA key is not Base64");
        return nullptr;
    }
    return engine::RsaKey::FromDer(*der);
}

}  // namespace

std::string RSAExtensions::ToXmlString(const engine::RsaKey& key, bool includePrivate) {
    const engine::RsaKey::Components c = key.GetComponents();
    std::string xml = "<RSAKeyValue><Modulus>" + B64(c.n) + "</Modulus><Exponent>" + B64(c.e) + "</Exponent>";
    // Asking for the private part of a public key is not an error; the XML then holds just Modulus
    // and Exponent.
    if (includePrivate && key.IsPrivate())
        xml += "<P>" + B64(c.p) + "</P><Q>" + B64(c.q) + "</Q><DP>" + B64(c.dp) + "</DP><DQ>" + B64(c.dq) +
               "</DQ><InverseQ>" + B64(c.qinv) + "</InverseQ><D>" + B64(c.d) + "</D>";
    return xml + "</RSAKeyValue>";
}

std::unique_ptr<engine::RsaKey> RSAExtensions::FromXmlString(std::string_view xml) {
    engine::RsaKey::Components c;
    auto n = Element(xml, "Modulus");
    auto e = Element(xml, "Exponent");
    if (!n || !e) {
        engine::Log::Error("crypto: the RSA key XML has no readable Modulus or Exponent");
        return nullptr;
    }
    c.n = std::move(*n);
    c.e = std::move(*e);
    // D decides whether the key is private: without it P, Q and the rest are ignored even if
    // present. With it, each of the five others is optional, and one that is missing or unreadable
    // leaves its component empty.
    if (auto d = Element(xml, "D")) {
        c.d = std::move(*d);
        const std::pair<const char*, Bytes*> optional[] = {
            {"P", &c.p}, {"Q", &c.q}, {"DP", &c.dp}, {"DQ", &c.dq}, {"InverseQ", &c.qinv}};
        for (const auto& [tag, into] : optional)
            if (auto value = Element(xml, tag)) *into = std::move(*value);
    }
    return engine::RsaKey::FromComponents(c);
}

std::string RSAExtensions::ConvertToXmlPublicJavaKey(std::string_view publicJavaKey) {
    auto key = FromBase64Der(publicJavaKey);
    return key ? ToXmlString(*key, false) : std::string();
}

std::string RSAExtensions::ConvertToXmlPrivateKey(std::string_view privateJavaKey) {
    auto key = FromBase64Der(privateJavaKey);
    // A public key gives "" here, the same result as text that could not be read.
    return key && key->IsPrivate() ? ToXmlString(*key, true) : std::string();
}

std::unique_ptr<engine::RsaKey> RSAExtensions::FromPublicKeyJavaString(std::string_view publicJavaKey) {
    auto key = FromBase64Der(publicJavaKey);
    // Going through XML without the private part means the result carries only modulus and
    // exponent, even when the text held a private key.
    return key ? FromXmlString(ToXmlString(*key, false)) : nullptr;
}

std::unique_ptr<engine::RsaKey> RSAExtensions::FromPrivateKeyJavaString(std::string_view privateJavaKey) {
    auto key = FromBase64Der(privateJavaKey);
    // A public key is turned down without a log line, unlike in LoadPrivateKeyDER.
    if (!key || !key->IsPrivate()) return nullptr;
    return FromXmlString(ToXmlString(*key, true));
}

std::unique_ptr<engine::RsaKey> RSAExtensions::LoadPublicKeyPEM(std::string_view pem) {
    auto der = GetDERFromPEM(pem);
    return der ? LoadPublicKeyDER(*der) : nullptr;
}

std::unique_ptr<engine::RsaKey> RSAExtensions::LoadPrivateKeyPEM(std::string_view pem) {
    auto der = GetDERFromPEM(pem);
    return der ? LoadPrivateKeyDER(*der) : nullptr;
}

std::unique_ptr<engine::RsaKey> RSAExtensions::LoadPublicKeyDER(std::span<const std::uint8_t> der) {
    return engine::RsaKey::FromDer(der);
}

std::unique_ptr<engine::RsaKey> RSAExtensions::LoadPrivateKeyDER(std::span<const std::uint8_t> der) {
    auto key = engine::RsaKey::FromDer(der);
    // The DER reader accepts both kinds of key, so the kind has to be checked afterwards. The PEM
    // loader ends up here too and gets the same check.
    if (key && !key->IsPrivate()) {
        engine::Log::Error("crypto: a private RSA key was expected, the DER holds a public one");
        return nullptr;
    }
    return key;
}

std::optional<std::vector<std::uint8_t>> RSAExtensions::GetDERFromPEM(std::string_view pem) {
    return engine::RsaKey::PemToDer(pem);
}

}  // namespace Vudura
