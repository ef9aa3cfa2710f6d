/*
 * Records frame times and reports on them. Add appends to the full list and keeps a short list,
 * slowest first, of frames that came with phases. Percentile and Max read the full list; Slowest
 * prints the short one.
 */
#include "engine/core/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameTimes::Add(double seconds, const Phases& phases) {
    m_seconds.push_back(seconds);
    // A spike is found by where its time went, so a few of the worst keep their phases.
    if (m_slowest.size() == SLOWEST_KEPT && seconds <= m_slowest.back().seconds) return;
    // The list runs in descending order, so the comparison is reversed. A time equal to a kept one
    // goes after it, leaving the earlier frame first.
    const auto at = std::upper_bound(m_slowest.begin(), m_slowest.end(), seconds,
                                     [](double s, const Slow& slow) { return s > slow.seconds; });
    m_slowest.insert(at, Slow{seconds, phases});
    if (m_slowest.size() > SLOWEST_KEPT) m_slowest.pop_back();
}

double FrameTimes::Percentile(double percent) const {
    if (m_seconds.empty()) return 0.0;
    std::vector<double> sorted = m_seconds;
    const double clamped = std::clamp(percent, 0.0, 100.0);
    // The smallest time at least `percent` of the frames do not exceed.
    const auto rank = static_cast<std::size_t>(std::ceil(clamped / 100.0 * double(sorted.size())));
    // With 10 frames, percent 95 gives ceil(9.5) = 10 and so index 9, the largest time; percent 50
    // gives index 4. Percent 0 gives rank 0, which must not wrap below zero.
    const std::size_t index = rank == 0 ? 0 : rank - 1;
    // Only the element at index has to be in its sorted place, so a full sort is not needed. It
    // reorders the copy, and m_seconds keeps frame order.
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

namespace engine {

std::string FrameTimes::Slowest() const {
    std::string out;
    for (const Slow& slow : m_slowest) {
        char line[200];
        std::snprintf(line, sizeof line, "frame %llu %.2f ms (update %.2f, render %.2f, finish %.2f, end %.2f)",
                      static_cast<unsigned long long>(slow.phases.frame), slow.seconds * 1000.0,
                      slow.phases.update * 1000.0, slow.phases.render * 1000.0, slow.phases.finish * 1000.0,
                      slow.phases.end * 1000.0);
        if (!out.empty()) out += "; ";
        out += line;
    }
    return out;
}

}  // namespace engine
