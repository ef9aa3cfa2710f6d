/*
 * Makes MD5 digests of memory or of a file. Memory goes through Digest in a single call, with Of
 * adding the hex text; OfFile feeds a running context block by block and shares only Hex with
 * them.
 */
#include "engine/crypto/Md5.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct CtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// Writes two digits a byte, high half first, so leading zeros are kept: 0xA7 gives 10 and 7, hence
// "a7".
std::string Hex(const unsigned char* digest, unsigned int size) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += kDigits[digest[i] >> 4];
        out += kDigits[digest[i] & 15];
    }
    return out;
}

}  // namespace

std::array<std::uint8_t, 16> Md5::Digest(std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, 16> out{};
    unsigned int length = 0;
    // A zeroed digest never matches anything, so a failure cannot pass for a sound digest.
    if (!EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_md5(), nullptr)) {
        Log::Error("MD5: OpenSSL could not make the digest");
        out.fill(0);
    }
    return out;
}

std::string Md5::Of(std::span<const std::uint8_t> bytes) {
    const std::array<std::uint8_t, 16> digest = Digest(bytes);
    return Hex(digest.data(), static_cast<unsigned int>(digest.size()));
}

std::optional<std::string> Md5::OfFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        Log::Warning("MD5: cannot read " + path);
        return std::nullopt;
    }
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr);
    // 1 << 20 is 1 MiB, kept on the heap because it is large for a thread's stack.
    std::vector<unsigned char> block(1 << 20);
    while (std::size_t n = std::fread(block.data(), 1, block.size(), file.get())) EVP_DigestUpdate(ctx.get(), block.data(), n);
    // fread returns 0 both at the end and on an error; without this test a half-read file would
    // yield a plausible digest.
    if (std::ferror(file.get())) {
        Log::Warning("MD5: read error in " + path);
        return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &size);
    return Hex(digest, size);
}

}  // namespace engine
