#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Vudura {

// Cuts the received byte stream into whole frames (a 32-bit little-endian length that counts
// itself, then the ciphertext). Bytes only: it knows neither sockets nor records.
//
// The length is judged as soon as its four bytes are in, before anything is set aside for the
// frame: below MIN_FRAME, above the limit, or a ciphertext that is not whole DES blocks is a
// broken stream (Bad), after which the decoder yields nothing more. So the buffer never holds
// more than one frame's limit plus one read.
class FrameDecoder {
public:
    static constexpr std::size_t LENGTH_BYTES = 4;
    // The length field and one cipher block.
    static constexpr std::size_t MIN_FRAME = LENGTH_BYTES + 8;
    static constexpr std::size_t DEFAULT_MAX_FRAME = 1u << 20;

    enum class Result { Frame, NeedMore, Bad };

    explicit FrameDecoder(std::size_t maxFrame = DEFAULT_MAX_FRAME) : m_maxFrame(maxFrame) {}

    void Append(std::span<const std::uint8_t> bytes);
    // The next whole frame (length field included) into `frame`; `error` says why on Bad.
    Result Next(std::vector<std::uint8_t>& frame, std::string& error);

    std::size_t Buffered() const { return m_bytes.size() - m_start; }
    bool Broken() const { return m_broken; }
    void Clear();

    static std::uint32_t ReadLength(std::span<const std::uint8_t> data, std::size_t offset);

private:
    std::size_t m_maxFrame;
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_start = 0;
    bool m_broken = false;
};

}  // namespace Vudura
