#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The work times of a run's frames, kept whole so the median and the tail are exact: a long
// run of an hour at 60 frames a second keeps under a megabyte.
class FrameTimes {
public:
    // Where a frame's time went, in seconds: the updates (input, scripts, routines), the drawing
    // calls, the wait for the GL driver to finish them, and the end of the frame (destroys).
    struct Phases {
        std::uint64_t frame = 0;
        double update = 0.0, render = 0.0, finish = 0.0, end = 0.0;
    };
    // How many of the slowest frames keep their phases.
    static constexpr std::size_t SLOWEST_KEPT = 8;

    void Add(double seconds) { m_seconds.push_back(seconds); }
    // The frame's time, and its phases if it is among the slowest so far.
    void Add(double seconds, const Phases& phases);
    void Clear() {
        m_seconds.clear();
        m_slowest.clear();
    }
    std::size_t Count() const { return m_seconds.size(); }
    // Nearest-rank percentile (0..100) in seconds; 0 with no frames.
    double Percentile(double percent) const;
    double Median() const { return Percentile(50.0); }
    double Max() const;
    // "N frames, median A ms, p95 B ms, max C ms", milliseconds to two decimals.
    std::string Summary() const;
    // The slowest frames given with phases, slowest first: "frame F A ms (update U, render R,
    // finish G, end E)" joined by "; "; empty when none was.
    std::string Slowest() const;

private:
    struct Slow {
        double seconds;
        Phases phases;
    };
    std::vector<double> m_seconds;
    std::vector<Slow> m_slowest;
};

}  // namespace engine
