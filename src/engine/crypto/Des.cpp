/*
 * Encrypts and decrypts with single DES in two modes that take separate paths. The ECB calls all
 * end in EcbBlocks, which borrows a keyed context from the calling thread's own store; the CBC
 * calls go through Run, which makes a context for each message and leaves the padding to OpenSSL.
 * Both paths share one process-wide pair of ciphers, fetched on first use after the providers are
 * loaded. A failed fetch leaves a null pointer, which each path tests before using the cipher.
 */
#include "engine/crypto/Des.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/crypto/Providers.h"

namespace engine {
namespace {

struct Ciphers {
    EVP_CIPHER* ecb = nullptr;
    EVP_CIPHER* cbc = nullptr;
};

// Fetched once, from whichever thread asks first (the network threads encrypt too).
const Ciphers& Get() {
    static Ciphers ciphers;
    static std::once_flag once;
    // Later callers wait here until the first has finished. A failed fetch is not tried again: the
    // null stays for the life of the process.
    std::call_once(once, [] {
        // This must come before the fetches, which find DES only once the legacy provider is
        // loaded.
        EnsureOpenSslProviders();
        ciphers.ecb = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
        ciphers.cbc = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
        if (!ciphers.ecb || !ciphers.cbc) Log::Error("crypto: DES could not be fetched from OpenSSL");
    });
    return ciphers;
}

using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::vector<std::uint8_t>> Run(const EVP_CIPHER* cipher, bool encrypt, bool padding,
                                             std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> data) {
    if (!cipher) return std::nullopt;
    // An empty IV passes here and reaches OpenSSL as null, so the CBC callers check for 8 bytes
    // themselves.
    if (key.size() != 8 || (!iv.empty() && iv.size() != 8)) {
        Log::Error("crypto: a DES key and IV must be 8 bytes");
        return std::nullopt;
    }
    CtxPtr ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || !EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.empty() ? nullptr : iv.data(), encrypt ? 1 : 0,
                                    nullptr))
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);
    // Padding adds at most one block: 16 bytes in become 24 out, which just fits.
    std::vector<std::uint8_t> out(data.size() + 8);
    int written = 0;
    int tail = 0;
    if (!EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(), static_cast<int>(data.size()))) return std::nullopt;
    // When decrypting with padding on, this step checks and strips the last block's padding, and
    // fails if it is malformed.
    if (!EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail)) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

// One thread's ECB contexts, keyed once and reused: a fresh context per call costs a context
// allocation and a key schedule, more than the cipher takes for a 1 KB packet.
struct EcbContexts {
    CtxPtr ctx[2] = {CtxPtr(nullptr, &EVP_CIPHER_CTX_free), CtxPtr(nullptr, &EVP_CIPHER_CTX_free)};
    std::array<std::uint8_t, 8> key[2] = {};
    bool keyed[2] = {false, false};
};

// Returns this thread's context for one direction, keyed with key, or null on failure. The key
// must already be known to be 8 bytes, as it is compared with and copied into an 8-byte array. The
// thread's store keeps ownership, so the caller must not free the context.
EVP_CIPHER_CTX* EcbContext(bool encrypt, std::span<const std::uint8_t> key) {
    thread_local EcbContexts contexts;
    // The same number picks the slot and tells OpenSSL the direction: 1 encrypts, 0 decrypts.
    const int d = encrypt ? 1 : 0;
    if (!contexts.ctx[d]) contexts.ctx[d].reset(EVP_CIPHER_CTX_new());
    EVP_CIPHER_CTX* ctx = contexts.ctx[d].get();
    if (!ctx) return nullptr;
    if (contexts.keyed[d] && std::equal(key.begin(), key.end(), contexts.key[d].begin())) return ctx;
    // Cleared before the new key goes in, so a failed init cannot leave a half-changed context
    // that still passes for the old key.
    contexts.keyed[d] = false;
    if (!EVP_CipherInit_ex2(ctx, Get().ecb, key.data(), nullptr, d, nullptr)) return nullptr;
    // Without padding and with whole blocks in, an update leaves nothing behind in the context,
    // so it can go on to the next packet without a final step.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    std::copy(key.begin(), key.end(), contexts.key[d].begin());
    contexts.keyed[d] = true;
    return ctx;
}

}  // namespace

bool Des::EcbBlocks(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> in,
                    std::uint8_t* out) {
    if (!Get().ecb) return false;
    if (key.size() != 8) {
        Log::Error("crypto: a DES key and IV must be 8 bytes");
        return false;
    }
    if (in.size() % 8 != 0) {
        Log::Error("crypto: DES-ECB takes whole 8-byte blocks");
        return false;
    }
    // Nothing to do counts as success, and out is not touched.
    if (in.empty()) return true;
    EVP_CIPHER_CTX* ctx = EcbContext(encrypt, key);
    int written = 0;
    return ctx && EVP_CipherUpdate(ctx, out, &written, in.data(), static_cast<int>(in.size())) &&
           static_cast<std::size_t>(written) == in.size();
}

// Needs both modes, so it is false when CBC alone is missing, even though EcbBlocks would still
// work. The first call may load the providers.
bool Des::Available() { return Get().ecb && Get().cbc; }

std::optional<std::vector<std::uint8_t>> Des::EncryptEcbZeroPad(std::span<const std::uint8_t> key,
                                                                std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> padded(data.begin(), data.end());
    // Rounds up to whole blocks: 13 gives 20 / 8 * 8 = 16, while 16 gives 23 / 8 * 8 = 16 and
    // stays as it is.
    padded.resize((padded.size() + 7) / 8 * 8, 0);
    if (!EcbBlocks(true, key, padded, padded.data())) return std::nullopt;
    return padded;
}

// The zeros that padding added look like data here, so the caller has to know the real length from
// elsewhere.
std::optional<std::vector<std::uint8_t>> Des::DecryptEcbZeroPad(std::span<const std::uint8_t> key,
                                                                std::span<const std::uint8_t> data) {
    if (data.size() % 8 != 0) return std::nullopt;
    std::vector<std::uint8_t> plain(data.size());
    if (!EcbBlocks(false, key, data, plain.data())) return std::nullopt;
    return plain;
}

std::optional<std::vector<std::uint8_t>> Des::EncryptCbcPkcs7(std::span<const std::uint8_t> key,
                                                              std::span<const std::uint8_t> iv,
                                                              std::span<const std::uint8_t> data) {
    if (iv.size() != 8) return std::nullopt;
    return Run(Get().cbc, true, true, key, iv, data);
}

std::optional<std::vector<std::uint8_t>> Des::DecryptCbcPkcs7(std::span<const std::uint8_t> key,
                                                              std::span<const std::uint8_t> iv,
                                                              std::span<const std::uint8_t> data) {
    // PKCS #7 output is at least one block and always whole blocks, so other sizes are turned away
    // before any cipher work.
    if (iv.size() != 8 || data.empty() || data.size() % 8 != 0) return std::nullopt;
    return Run(Get().cbc, false, true, key, iv, data);
}

}  // namespace engine
