#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "framework/messaging/Singleton.h"

namespace Vudura {

// Compression helpers: bzip2 and gzip. Every decompression takes the most bytes the caller
// will accept (16 MiB unless told); a stream that would expand past it is refused (nullopt,
// logged), and no output size is ever taken from the stream itself.
class EnDeBytes : public Singleton<EnDeBytes> {
public:
    static constexpr std::size_t DEFAULT_LIMIT = 16u * 1024u * 1024u;

    static std::vector<std::uint8_t> CompressByteToByte(std::span<const std::uint8_t> inputBytes);
    static std::optional<std::vector<std::uint8_t>> DecompressByteToByte(std::span<const std::uint8_t> inputBytes,
                                                                          std::size_t limit = DEFAULT_LIMIT);

    static std::vector<std::uint8_t> CompressBytes(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> binary);
    // Both read the gzip stream to its end. The trailer's size field is only a claim, and a
    // hostile one would size the buffer, so neither trusts it.
    static std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> bytes,
                                                                std::size_t limit = DEFAULT_LIMIT);
    static std::optional<std::vector<std::uint8_t>> DeCompressByte(std::span<const std::uint8_t> press,
                                                                    std::size_t limit = DEFAULT_LIMIT);
};

}  // namespace Vudura
