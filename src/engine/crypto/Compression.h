#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// gzip (RFC 1952, zlib) and bzip2 (libbz2) streams. Decompression writes at most `limit`
// bytes: a stream that would inflate past it is refused (nullopt, logged) instead of filling
// memory, whatever its own header or trailer claims.
class Compression {
public:
    static std::vector<std::uint8_t> GzipCompress(std::span<const std::uint8_t> data);
    static std::optional<std::vector<std::uint8_t>> GzipDecompress(std::span<const std::uint8_t> data, std::size_t limit);

    static std::vector<std::uint8_t> Bzip2Compress(std::span<const std::uint8_t> data);
    static std::optional<std::vector<std::uint8_t>> Bzip2Decompress(std::span<const std::uint8_t> data,
                                                                     std::size_t limit);
};

}  // namespace engine
