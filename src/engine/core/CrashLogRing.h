#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>

namespace engine {

// The last log lines, kept where a crash handler can read them without a lock or an
// allocation: a fixed table of fixed-size slots, filled in turn. Lines longer than a slot are cut.
//
// Add runs under the log's own lock, so writers never race one another. The handler reads the
// table while it is frozen as the crash left it; a line that another thread was copying at that
// instant may come out cut or mixed, which costs one line of the report and nothing else.
class CrashLogRing {
public:
    static constexpr int LINES = 200;
    static constexpr std::size_t LINE_BYTES = 480;

    void Add(char levelTag, std::string_view text);

    // Writes the kept lines, oldest first, one per line, to a file descriptor. Async-signal-safe:
    // only write(2) on the table as it stands.
    void WriteTo(int fd) const;

    void Clear();

private:
    char m_lines[LINES][LINE_BYTES] = {};
    unsigned short m_lengths[LINES] = {};
    std::atomic<unsigned> m_added{0};
};

}  // namespace engine
