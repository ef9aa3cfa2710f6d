#include "engine/core/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

double FrameTimes::Percentile(double percent) const {
    if (m_seconds.empty()) return 0.0;
    std::vector<double> sorted = m_seconds;
    const double clamped = std::clamp(percent, 0.0, 100.0);
    // The smallest time at least `percent` of the frames do not exceed.
    const auto rank = static_cast<std::size_t>(std::ceil(clamped / 100.0 * double(sorted.size())));
    const std::size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
    return sorted[index];
}

double FrameTimes::Max() const {
    return m_seconds.empty() ? 0.0 : *std::max_element(m_seconds.begin(), m_seconds.end());
}

std::string FrameTimes::Summary() const {
    char line[160];
    std::snprintf(line, sizeof line, "%zu frames, median %.2f ms, p95 %.2f ms, max %.2f ms", Count(), Median() * 1000.0,
                  Percentile(95.0) * 1000.0, Max() * 1000.0);
    return line;
}

}  // namespace engine
