#include "pushtile/CardRandom.h"

namespace pushtile {

std::mt19937& CardRandom::Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void CardRandom::Seed(std::uint32_t seed) { Engine().seed(seed); }

int CardRandom::Range(int minInclusive, int maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1;
    const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
    std::uint64_t draw;
    do {
        draw = Engine()();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

}  // namespace pushtile
