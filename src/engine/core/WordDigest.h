#pragma once

#include <cstdint>
#include <cstring>

namespace engine {

// A digest of words for telling whether what a frame draws changed since the last one: a
// multiply-and-fold step per word, cheap enough for a thousand items a frame, and any changed
// bit spreads over the whole value. Not for anything kept or compared across runs.
struct WordDigest {
    std::uint64_t value = 0x6a09e667f3bcc908ull;

    void Word(std::uint64_t word) {
        value = (value ^ word) * 0x9e3779b97f4a7c15ull;
        value ^= value >> 29;
    }
    void Pointer(const void* pointer) { Word(reinterpret_cast<std::uintptr_t>(pointer)); }
    // Bit for bit: -0 and 0 differ, as two pictures drawn from them may.
    void Floats(const float* values, int count) {
        for (int i = 0; i < count; ++i) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &values[i], sizeof bits);
            Word(bits);
        }
    }
};

}  // namespace engine
