#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// The work times of a run's frames, kept whole so the median and the tail are exact: a long
// run of an hour at 60 frames a second keeps under a megabyte.
class FrameTimes {
public:
    void Add(double seconds) { m_seconds.push_back(seconds); }
    void Clear() { m_seconds.clear(); }
    std::size_t Count() const { return m_seconds.size(); }
    // Nearest-rank percentile (0..100) in seconds; 0 with no frames.
    double Percentile(double percent) const;
    double Median() const { return Percentile(50.0); }
    double Max() const;
    // "N frames, median A ms, p95 B ms, max C ms", milliseconds to two decimals.
    std::string Summary() const;

private:
    std::vector<double> m_seconds;
};

}  // namespace engine
