#pragma once

#include <cstdint>
#include <random>

namespace pushtile {

// The one generator every random layout draws on. Seeded, a run deals the same layouts on any
// machine: ranges are cut from the raw 32-bit draws by rejection, not by a library's
// distribution, whose output differs between standard libraries.
class CardRandom {
public:
    static void Seed(std::uint32_t seed);
    // Uniform in [minInclusive, maxInclusive]; minInclusive when the range is empty.
    static int Range(int minInclusive, int maxInclusive);

private:
    static std::mt19937& Engine();
};

}  // namespace pushtile
