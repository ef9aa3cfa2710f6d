#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/RsaKey.h"

namespace Vudura {

// RSA key loading for the account service: the XML key text of the service's own platform
// (read and written by our code), X.509 / PKCS #8 keys as Base64 DER, and PEM. A loader
// returns null on a key it cannot read (logged without the key).
class RSAExtensions {
public:
    // "<RSAKeyValue><Modulus>..</Modulus><Exponent>..</Exponent></RSAKeyValue>" from the
    // Base64 DER of an X.509 SubjectPublicKeyInfo; empty when it does not parse.
    static std::string ConvertToXmlPublicJavaKey(std::string_view publicJavaKey);
    // The full private XML (Modulus, Exponent, P, Q, DP, DQ, InverseQ, D) from the Base64 DER
    // of a PKCS #8 key; empty when it does not parse.
    static std::string ConvertToXmlPrivateKey(std::string_view privateJavaKey);

    static std::unique_ptr<engine::RsaKey> FromPublicKeyJavaString(std::string_view publicJavaKey);
    static std::unique_ptr<engine::RsaKey> FromPrivateKeyJavaString(std::string_view privateJavaKey);
    // The XML text, public or private (a <D> element makes it private).
    static std::unique_ptr<engine::RsaKey> FromXmlString(std::string_view xml);
    static std::string ToXmlString(const engine::RsaKey& key, bool includePrivate);

    static std::unique_ptr<engine::RsaKey> LoadPublicKeyPEM(std::string_view pem);
    static std::unique_ptr<engine::RsaKey> LoadPrivateKeyPEM(std::string_view pem);
    static std::unique_ptr<engine::RsaKey> LoadPublicKeyDER(std::span<const std::uint8_t> der);
    static std::unique_ptr<engine::RsaKey> LoadPrivateKeyDER(std::span<const std::uint8_t> der);
    static std::optional<std::vector<std::uint8_t>> GetDERFromPEM(std::string_view pem);
};

}  // namespace Vudura
