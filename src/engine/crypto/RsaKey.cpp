/*
 * Loads, builds, exports and uses RSA keys through OpenSSL's EVP_PKEY. PEM text is reduced to DER,
 * and keys from DER, from numbers or freshly generated all pass through Wrap, which takes
 * ownership and turns away anything that is not RSA. The private flag is set there once, from the
 * way the key was loaded, and later decides whether the private numbers, the private DER and
 * Decrypt are available. The key itself is not changed after that; each encryption or decryption
 * makes its own context.
 */
#include "engine/crypto/RsaKey.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"

namespace engine {
namespace {

using BnPtr = std::unique_ptr<BIGNUM, decltype(&BN_free)>;
using CtxPtr = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

BnPtr ToBn(const std::vector<std::uint8_t>& bytes) {
    return BnPtr(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr), &BN_free);
}

// Returns an empty vector when the key lacks the number. OpenSSL allocates bn, so it is freed
// here. The bytes carry no leading zeros: 65537 comes out as the three bytes 01 00 01.
std::vector<std::uint8_t> GetBn(EVP_PKEY* key, const char* name) {
    BIGNUM* bn = nullptr;
    if (!EVP_PKEY_get_bn_param(key, name, &bn)) return {};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(BN_num_bytes(bn)));
    BN_bn2bin(bn, out.data());
    BN_free(bn);
    return out;
}

bool IsRsa(EVP_PKEY* key) { return key && EVP_PKEY_is_a(key, "RSA"); }

}  // namespace

// The object is the sole owner of m_key, and copying is deleted, so the key is freed once.
RsaKey::~RsaKey() { EVP_PKEY_free(m_key); }

// Takes over key in every case: it is freed here when refused, so callers must not touch it
// afterwards. A null key is accepted and gives null.
std::unique_ptr<RsaKey> RsaKey::Wrap(EVP_PKEY* key, bool isPrivate) {
    if (!IsRsa(key)) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return std::unique_ptr<RsaKey>(new RsaKey(key, isPrivate));
}

// Tries each form in turn, the public wrapper first. A form counts only if the parser consumed
// every byte, so trailing data rules it out. The first form that fits is final: if it holds a key
// of another kind, Wrap returns null and no further form is tried.
std::unique_ptr<RsaKey> RsaKey::FromDer(std::span<const std::uint8_t> der) {
    const long size = static_cast<long>(der.size());
    if (size <= 0) return nullptr;
    const unsigned char* p = der.data();
    if (EVP_PKEY* key = d2i_PUBKEY(nullptr, &p, size); key && p == der.data() + size) return Wrap(key, false);
    else EVP_PKEY_free(key);
    // The parser moves p forward, so it goes back to the start before each new attempt.
    p = der.data();
    // PKCS #8 and the traditional PKCS #1 private form both come through here.
    if (EVP_PKEY* key = d2i_AutoPrivateKey(nullptr, &p, size); key && p == der.data() + size) return Wrap(key, true);
    else EVP_PKEY_free(key);
    p = der.data();
    if (EVP_PKEY* key = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, size); key && p == der.data() + size)
        return Wrap(key, false);
    else EVP_PKEY_free(key);
    Log::Error("crypto: the RSA key is in none of the known DER forms");
    return nullptr;
}

// Uses the first block in the text only, from the line after its BEGIN marker up to the END
// marker.
std::optional<std::vector<std::uint8_t>> RsaKey::PemToDer(std::string_view pem) {
    const std::size_t begin = pem.find("-----BEGIN ");
    if (begin == std::string_view::npos) return std::nullopt;
    const std::size_t bodyStart = pem.find('\n', begin);
    const std::size_t end = pem.find("-----END ", begin);
    // The last test catches an END marker on the same line as BEGIN, where no body lies between
    // them.
    if (bodyStart == std::string_view::npos || end == std::string_view::npos || end < bodyStart) return std::nullopt;
    std::string body;
    for (char c : pem.substr(bodyStart, end - bodyStart))
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t') body += c;
    return Base64::Decode(body);
}

std::unique_ptr<RsaKey> RsaKey::FromPem(std::string_view pem) {
    auto der = PemToDer(pem);
    if (!der) {
        Log::Error("crypto: the RSA key is not a PEM text");
        return nullptr;
    }
    return FromDer(*der);
}

std::unique_ptr<RsaKey> RsaKey::FromComponents(const Components& c) {
    // No key exists without a modulus and public exponent; d alone then decides between public and
    // private.
    if (c.n.empty() || c.e.empty()) return nullptr;
    const bool isPrivate = !c.d.empty();
    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> build(OSSL_PARAM_BLD_new(), &OSSL_PARAM_BLD_free);
    // The builder keeps pointers to these numbers and copies them only in OSSL_PARAM_BLD_to_param,
    // so keep has to live until then. Growing the vector moves the owners, not the numbers they
    // point to.
    std::vector<BnPtr> keep;
    auto push = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        keep.push_back(ToBn(bytes));
        return keep.back() && OSSL_PARAM_BLD_push_BN(build.get(), name, keep.back().get());
    };
    bool ok = build && push(OSSL_PKEY_PARAM_RSA_N, c.n) && push(OSSL_PKEY_PARAM_RSA_E, c.e);
    if (ok && isPrivate) {
        ok = push(OSSL_PKEY_PARAM_RSA_D, c.d);
        // The CRT numbers are optional for OpenSSL but make decryption four times faster.
        if (ok && !c.p.empty() && !c.q.empty() && !c.dp.empty() && !c.dq.empty() && !c.qinv.empty())
            ok = push(OSSL_PKEY_PARAM_RSA_FACTOR1, c.p) && push(OSSL_PKEY_PARAM_RSA_FACTOR2, c.q) &&
                 push(OSSL_PKEY_PARAM_RSA_EXPONENT1, c.dp) && push(OSSL_PKEY_PARAM_RSA_EXPONENT2, c.dq) &&
                 push(OSSL_PKEY_PARAM_RSA_COEFFICIENT1, c.qinv);
    }
    if (!ok) return nullptr;
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(build.get()), &OSSL_PARAM_free);
    CtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), &EVP_PKEY_CTX_free);
    EVP_PKEY* key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
        EVP_PKEY_fromdata(ctx.get(), &key, isPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) <= 0) {
        Log::Error("crypto: the RSA key numbers do not make a key");
        return nullptr;
    }
    return Wrap(key, isPrivate);
}

std::unique_ptr<RsaKey> RsaKey::Generate(int bits) {
    EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned int>(bits));
    return key ? Wrap(key, true) : nullptr;
}

// The modulus length in bytes, 256 for a 2048-bit key, which is also the length of a ciphertext.
int RsaKey::SizeBytes() const { return EVP_PKEY_get_size(m_key); }

// A private key built without the CRT numbers leaves those fields empty, which FromComponents
// accepts again.
RsaKey::Components RsaKey::GetComponents() const {
    Components c;
    c.n = GetBn(m_key, OSSL_PKEY_PARAM_RSA_N);
    c.e = GetBn(m_key, OSSL_PKEY_PARAM_RSA_E);
    if (!m_private) return c;
    c.d = GetBn(m_key, OSSL_PKEY_PARAM_RSA_D);
    c.p = GetBn(m_key, OSSL_PKEY_PARAM_RSA_FACTOR1);
    c.q = GetBn(m_key, OSSL_PKEY_PARAM_RSA_FACTOR2);
    c.dp = GetBn(m_key, OSSL_PKEY_PARAM_RSA_EXPONENT1);
    c.dq = GetBn(m_key, OSSL_PKEY_PARAM_RSA_EXPONENT2);
    c.qinv = GetBn(m_key, OSSL_PKEY_PARAM_RSA_COEFFICIENT1);
    return c;
}

std::vector<std::uint8_t> RsaKey::PublicDer() const {
    unsigned char* buffer = nullptr;
    // Given a null buffer, OpenSSL allocates one of the right size, which must go back through
    // OPENSSL_free after the copy.
    const int length = i2d_PUBKEY(m_key, &buffer);
    if (length <= 0) return {};
    std::vector<std::uint8_t> out(buffer, buffer + length);
    OPENSSL_free(buffer);
    return out;
}

std::vector<std::uint8_t> RsaKey::PrivateDer() const {
    if (!m_private) return {};
    unsigned char* buffer = nullptr;
    const int length = i2d_PrivateKey(m_key, &buffer);
    if (length <= 0) return {};
    std::vector<std::uint8_t> out(buffer, buffer + length);
    // Wipes the private bytes in OpenSSL's buffer before freeing it.
    OPENSSL_clear_free(buffer, static_cast<std::size_t>(length));
    return out;
}

std::optional<std::vector<std::uint8_t>> RsaKey::Encrypt(std::span<const std::uint8_t> plain) const {
    // PKCS #1 v1.5 spends at least 11 bytes: two fixed ones, eight or more random ones and a zero.
    // A 256-byte key therefore takes up to 245.
    if (static_cast<int>(plain.size()) > SizeBytes() - 11) return std::nullopt;
    CtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, m_key, nullptr), &EVP_PKEY_CTX_free);
    std::size_t length = 0;
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_encrypt(ctx.get(), nullptr, &length, plain.data(), plain.size()) <= 0)
        return std::nullopt;
    std::vector<std::uint8_t> out(length);
    if (EVP_PKEY_encrypt(ctx.get(), out.data(), &length, plain.data(), plain.size()) <= 0) return std::nullopt;
    out.resize(length);
    return out;
}

std::optional<std::vector<std::uint8_t>> RsaKey::Decrypt(std::span<const std::uint8_t> cipher) const {
    if (!m_private) return std::nullopt;
    CtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, m_key, nullptr), &EVP_PKEY_CTX_free);
    std::size_t length = 0;
    // Without an output buffer the last call only reports how much room is needed, which is an
    // upper bound.
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_decrypt(ctx.get(), nullptr, &length, cipher.data(), cipher.size()) <= 0)
        return std::nullopt;
    std::vector<std::uint8_t> out(length);
    if (EVP_PKEY_decrypt(ctx.get(), out.data(), &length, cipher.data(), cipher.size()) <= 0) return std::nullopt;
    // The second call set length to the real message size: a 5-byte message under a 256-byte key
    // shrinks out to 5.
    out.resize(length);
    return out;
}

}  // namespace engine
