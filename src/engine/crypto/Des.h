#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// Single DES through OpenSSL's legacy provider. DES is weak; it is here only because the game
// server and the account service speak it. Every call returns nullopt (and logs why) when the
// cipher is unavailable, the key or IV is not 8 bytes, or the padding does not check out.
class Des {
public:
    // ECB with zero padding: the input is padded with zero bytes to a multiple of 8 (nothing is
    // added when it already is one, so an empty input stays empty). Decryption keeps the zeros.
    static std::optional<std::vector<std::uint8_t>> EncryptEcbZeroPad(std::span<const std::uint8_t> key,
                                                                      std::span<const std::uint8_t> data);
    static std::optional<std::vector<std::uint8_t>> DecryptEcbZeroPad(std::span<const std::uint8_t> key,
                                                                      std::span<const std::uint8_t> data);

    // ECB over whole blocks, for the server link's per-packet path: `in` (a multiple of 8
    // bytes) goes to `out`, which may be `in` itself, with nothing allocated. Each thread keeps
    // one cipher context per direction and its key schedule while the key stays the same, so
    // a run of packets costs the cipher alone. False (logged) when DES is unavailable, the key
    // is not 8 bytes or `in` is not whole blocks.
    static bool EcbBlocks(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> in,
                          std::uint8_t* out);

    // CBC with PKCS #7 padding (always at least one padding byte).
    static std::optional<std::vector<std::uint8_t>> EncryptCbcPkcs7(std::span<const std::uint8_t> key,
                                                                    std::span<const std::uint8_t> iv,
                                                                    std::span<const std::uint8_t> data);
    static std::optional<std::vector<std::uint8_t>> DecryptCbcPkcs7(std::span<const std::uint8_t> key,
                                                                    std::span<const std::uint8_t> iv,
                                                                    std::span<const std::uint8_t> data);

    // Whether the legacy provider could be loaded (DES exists at all in this process).
    static bool Available();
};

}  // namespace engine
