#pragma once

#include <cstdint>
#include <random>

namespace editor {

// The dealer's random numbers. The engine behind it is defined bit for bit by the C++ standard
// and the range reduction is our own, so a seed deals the same pictures on every compiler.
class DealRandom {
public:
    explicit DealRandom(std::uint32_t seed);

    // An integer with a <= value < b; a itself when b <= a.
    int uniform(int a, int b);

private:
    std::mt19937 m_engine;
};

}  // namespace editor
