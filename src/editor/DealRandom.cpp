#include "editor/DealRandom.h"

namespace editor {

DealRandom::DealRandom(std::uint32_t seed) : m_engine(seed) {}

int DealRandom::uniform(int a, int b) {
    if (b <= a) return a;
    const std::uint32_t range = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Draws past the last whole multiple of the range are thrown back, so every value is as likely.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % range;
    std::uint32_t draw = static_cast<std::uint32_t>(m_engine());
    while (draw >= limit) draw = static_cast<std::uint32_t>(m_engine());
    return static_cast<int>(static_cast<std::int64_t>(a) + draw % range);
}

}  // namespace editor
