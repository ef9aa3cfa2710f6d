#include "engine/core/CrashLogRing.h"

#include <unistd.h>

#include <cstring>

namespace engine {

void CrashLogRing::Add(char levelTag, std::string_view text) {
    const unsigned index = m_added.load(std::memory_order_relaxed) % LINES;
    char* slot = m_lines[index];
    // "[I] " as the log file writes it, then the text up to what the slot holds.
    slot[0] = '[';
    slot[1] = levelTag;
    slot[2] = ']';
    slot[3] = ' ';
    std::size_t length = text.size() < LINE_BYTES - 4 ? text.size() : LINE_BYTES - 4;
    std::memcpy(slot + 4, text.data(), length);
    // A line break inside the text would make two report lines of one log line.
    for (std::size_t i = 4; i < length + 4; ++i)
        if (slot[i] == '\n') slot[i] = ' ';
    m_lengths[index] = static_cast<unsigned short>(length + 4);
    m_added.fetch_add(1, std::memory_order_release);
}

void CrashLogRing::WriteTo(int fd) const {
    const unsigned added = m_added.load(std::memory_order_acquire);
    const unsigned count = added < LINES ? added : LINES;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned index = (added - count + i) % LINES;
        const unsigned short length = m_lengths[index] <= LINE_BYTES ? m_lengths[index] : LINE_BYTES;
        if (write(fd, m_lines[index], length) < 0) return;
        if (write(fd, "\n", 1) < 0) return;
    }
}

void CrashLogRing::Clear() { m_added.store(0, std::memory_order_release); }

}  // namespace engine
