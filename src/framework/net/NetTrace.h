#pragma once

#include <atomic>
#include <string_view>

namespace Vudura {

// The packet trace: one orange, time-stamped log line per packet sent or received, when
// switched on (debug runs). Message bodies in it are masked (PacketLog).
class NetTrace {
public:
    static bool Enabled() { return s_enabled.load(std::memory_order_relaxed); }
    static void SetEnabled(bool on) { s_enabled.store(on); }
    static void Write(std::string_view text);

private:
    static inline std::atomic<bool> s_enabled{false};
};

}  // namespace Vudura
