/*
 * Collects log lines through a sink that is registered for the object's lifetime, with one mutex
 * guarding both the writing and the copying out.
 */
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

// The log lines written while it lives, like engine::ScopedLogCapture, but safe to read while
// other threads (the link's workers) are still writing.
class LockedLogCapture {
public:
    using Line = std::pair<engine::LogLevel, std::string>;

    LockedLogCapture() {
        // The sink holds a pointer to this object, which is why copying is deleted below.
        m_sinkId = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_lines.emplace_back(level, line);
        });
    }
    // Runs before the members are destroyed, so the sink is unregistered while the mutex and the
    // list still exist.
    ~LockedLogCapture() { engine::Log::RemoveSink(m_sinkId); }
    LockedLogCapture(const LockedLogCapture&) = delete;
    LockedLogCapture& operator=(const LockedLogCapture&) = delete;

    std::vector<Line> Lines() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lines;
    }
    bool Contains(std::string_view fragment) const {
        // Searches a copy, so the lock is not held during the search and lines logged meanwhile
        // are not seen.
        for (const Line& line : Lines())
            if (line.second.find(fragment) != std::string::npos) return true;
        return false;
    }
    bool Contains(engine::LogLevel level, std::string_view fragment) const {
        for (const Line& line : Lines())
            if (line.first == level && line.second.find(fragment) != std::string::npos) return true;
        return false;
    }

private:
    int m_sinkId = 0;
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_lock;
    std::vector<Line> m_lines;
};

}  // namespace testsupport
