#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;

namespace engine {

// An RSA key (public, or private with its public half) held by OpenSSL, with PKCS #1 v1.5
// encryption. Loaders return null and log why on anything they cannot read; key material is
// never logged.
class RsaKey {
public:
    // The numbers of a key, each unsigned big-endian. A public key has only n and e.
    struct Components {
        std::vector<std::uint8_t> n, e, d, p, q, dp, dq, qinv;
    };

    ~RsaKey();
    RsaKey(const RsaKey&) = delete;
    RsaKey& operator=(const RsaKey&) = delete;

    // DER: an X.509 SubjectPublicKeyInfo, a PKCS #8 PrivateKeyInfo, a PKCS #1 RSAPrivateKey or a
    // PKCS #1 RSAPublicKey, whichever parses.
    static std::unique_ptr<RsaKey> FromDer(std::span<const std::uint8_t> der);
    // PEM text of any of the forms above (the header line decides nothing: the body is tried
    // as each form).
    static std::unique_ptr<RsaKey> FromPem(std::string_view pem);
    // From numbers: n and e alone make a public key; with d, p, q, dp, dq, qinv a private one.
    static std::unique_ptr<RsaKey> FromComponents(const Components& c);
    // A fresh private key (tests, tools).
    static std::unique_ptr<RsaKey> Generate(int bits);

    // The base64 body of a PEM text, decoded; nullopt when there is no well-formed body.
    static std::optional<std::vector<std::uint8_t>> PemToDer(std::string_view pem);

    bool IsPrivate() const { return m_private; }
    int SizeBytes() const;
    Components GetComponents() const;

    // SubjectPublicKeyInfo DER of the public half; PKCS #1 DER of the private key (empty when
    // the key is public only).
    std::vector<std::uint8_t> PublicDer() const;
    std::vector<std::uint8_t> PrivateDer() const;

    // PKCS #1 v1.5. Encrypting more than SizeBytes() - 11 bytes, or a ciphertext that does not
    // decrypt, gives nullopt.
    std::optional<std::vector<std::uint8_t>> Encrypt(std::span<const std::uint8_t> plain) const;
    std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> cipher) const;

private:
    RsaKey(EVP_PKEY* key, bool isPrivate) : m_key(key), m_private(isPrivate) {}
    static std::unique_ptr<RsaKey> Wrap(EVP_PKEY* key, bool isPrivate);

    EVP_PKEY* m_key;
    bool m_private;
};

}  // namespace engine
