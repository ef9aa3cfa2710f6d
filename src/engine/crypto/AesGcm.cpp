/*
 * Encrypts and authenticates byte strings with AES-256-GCM. Seal builds one buffer holding nonce,
 * ciphertext and tag; Open takes the same layout apart and returns the plaintext only if the tag
 * matches. Neither keeps state between calls, and the caller supplies the key.
 */
#include "engine/crypto/AesGcm.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "engine/core/Log.h"

namespace engine {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

}  // namespace

std::vector<std::uint8_t> AesGcm::Seal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plain) {
    if (key.size() != KEY_BYTES) {
        Log::Error("AesGcm: the key is " + std::to_string(key.size()) + " bytes, not 32");
        return {};
    }
    // Five plain bytes make 33: nonce at 0 to 11, ciphertext at 12 to 16, tag at 17 to 32. GCM
    // does not pad, so the ciphertext is as long as the plaintext.
    std::vector<std::uint8_t> out(NONCE_BYTES + plain.size() + TAG_BYTES);
    // The nonce must be fresh for each seal, since repeating one under the same key breaks GCM's
    // secrecy and its authentication.
    if (RAND_bytes(out.data(), static_cast<int>(NONCE_BYTES)) != 1) {
        Log::Error("AesGcm: no random bytes for the nonce");
        return {};
    }
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int written = 0;
    int tail = 0;
    // The calls run in this order and stop at the first failure. The tag can be read only after
    // the final step.
    const bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), out.data()) == 1 &&
        EVP_EncryptUpdate(ctx.get(), out.data() + NONCE_BYTES, &written, plain.data(), static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), out.data() + NONCE_BYTES + written, &tail) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TAG_BYTES),
                            out.data() + NONCE_BYTES + plain.size()) == 1;
    if (!ok) {
        Log::Error("AesGcm: OpenSSL refused to seal");
        return {};
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> AesGcm::Open(std::span<const std::uint8_t> key,
                                                      std::span<const std::uint8_t> sealed) {
    // The shortest acceptable value is 28 bytes, which holds an empty plaintext. This check also
    // keeps the subtraction below from wrapping.
    if (key.size() != KEY_BYTES || sealed.size() < NONCE_BYTES + TAG_BYTES) return std::nullopt;
    const std::size_t length = sealed.size() - NONCE_BYTES - TAG_BYTES;
    std::vector<std::uint8_t> plain(length);
    // GCM checks the tag only at the end; the tag is copied because OpenSSL takes a mutable one.
    std::vector<std::uint8_t> tag(sealed.end() - TAG_BYTES, sealed.end());
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int written = 0;
    int tail = 0;
    // The expected tag has to be set before the final step, which compares it. Until that succeeds
    // the bytes in plain are unverified, so a failure drops them.
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()) == 1 &&
        EVP_DecryptUpdate(ctx.get(), plain.data(), &written, sealed.data() + NONCE_BYTES, static_cast<int>(length)) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TAG_BYTES), tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), plain.data() + written, &tail) == 1;
    if (!ok) return std::nullopt;
    return plain;
}

}  // namespace engine
