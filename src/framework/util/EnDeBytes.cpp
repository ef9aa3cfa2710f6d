/*
 * Forwards to the engine's bzip2 and gzip routines, keeping no state; data must be unpacked by the
 * function of the same format that packed it.
 */
#include "framework/util/EnDeBytes.h"

#include "engine/crypto/Compression.h"

namespace Vudura {

std::vector<std::uint8_t> EnDeBytes::CompressByteToByte(std::span<const std::uint8_t> inputBytes) {
    return engine::Compression::Bzip2Compress(inputBytes);
}

// Reads what CompressByteToByte wrote. The gzip functions use another format and cannot stand in
// for it.
std::optional<std::vector<std::uint8_t>> EnDeBytes::DecompressByteToByte(std::span<const std::uint8_t> inputBytes,
                                                                          std::size_t limit) {
    return engine::Compression::Bzip2Decompress(inputBytes, limit);
}

std::vector<std::uint8_t> EnDeBytes::CompressBytes(std::span<const std::uint8_t> bytes) {
    return engine::Compression::GzipCompress(bytes);
}

// Gives the same result as CompressBytes; Decompress and DeCompressByte are likewise
// interchangeable, so either one reads the output of both.
std::vector<std::uint8_t> EnDeBytes::Compress(std::span<const std::uint8_t> binary) {
    return engine::Compression::GzipCompress(binary);
}

std::optional<std::vector<std::uint8_t>> EnDeBytes::Decompress(std::span<const std::uint8_t> bytes, std::size_t limit) {
    return engine::Compression::GzipDecompress(bytes, limit);
}

std::optional<std::vector<std::uint8_t>> EnDeBytes::DeCompressByte(std::span<const std::uint8_t> press,
                                                                    std::size_t limit) {
    return engine::Compression::GzipDecompress(press, limit);
}

}  // namespace Vudura
