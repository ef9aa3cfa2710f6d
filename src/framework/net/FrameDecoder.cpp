/*
 * Turns received bytes into frames: Append adds each read to one buffer, and Next is called
 * repeatedly until it stops returning Frame. Consumed bytes are only skipped by m_start until a
 * later Append removes them.
 */
#include "framework/net/FrameDecoder.h"

namespace Vudura {

std::uint32_t FrameDecoder::ReadLength(std::span<const std::uint8_t> data, std::size_t offset) {
    // Needs four bytes from offset on. The casts come before the shifts because a byte of 128 or
    // more, promoted to int, would reach the sign bit when shifted by 24.
    return static_cast<std::uint32_t>(data[offset]) | static_cast<std::uint32_t>(data[offset + 1]) << 8 |
           static_cast<std::uint32_t>(data[offset + 2]) << 16 | static_cast<std::uint32_t>(data[offset + 3]) << 24;
}

void FrameDecoder::Append(std::span<const std::uint8_t> bytes) {
    if (m_broken) return;
    // Drop what was consumed before growing, so the buffer stays one frame plus one read.
    if (m_start > 0 && (m_start == m_bytes.size() || m_start >= m_bytes.size() / 2)) {
        // Waiting until about half the buffer is consumed keeps the bytes moved here in proportion
        // to those already used.
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

FrameDecoder::Result FrameDecoder::Next(std::vector<std::uint8_t>& frame, std::string& error) {
    if (m_broken) {
        error = "the stream was already broken";
        return Result::Bad;
    }
    const std::size_t available = m_bytes.size() - m_start;
    if (available < LENGTH_BYTES) return Result::NeedMore;
    const std::uint32_t length = ReadLength(m_bytes, m_start);
    // The minimum is tested first, so the subtraction cannot wrap. A length of 20 passes with 16
    // bytes of ciphertext; 21 is refused.
    if (length < MIN_FRAME || length > m_maxFrame || (length - LENGTH_BYTES) % 8 != 0) {
        m_broken = true;
        error = "frame length " + std::to_string(length) + " is outside " + std::to_string(MIN_FRAME) + ".." +
                std::to_string(m_maxFrame) + " or not whole cipher blocks";
        return Result::Bad;
    }
    // Nothing is consumed yet, so the next call reads the same length again.
    if (available < length) return Result::NeedMore;
    frame.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_start),
                 m_bytes.begin() + static_cast<std::ptrdiff_t>(m_start + length));
    m_start += length;
    return Result::Frame;
}

void FrameDecoder::Clear() {
    m_bytes.clear();
    m_start = 0;
    m_broken = false;
}

}  // namespace Vudura
