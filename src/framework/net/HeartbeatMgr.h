#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Time.h"

namespace Vudura {

class GameNetMgr;

// Keeps the server link alive and measures the clock difference to the server. Started on a
// successful connection; every 4 s of game time it sends a heartbeat, and the third tick
// without a reply declares the link dead (about 12 s after the last reply): the owner then
// disconnects and reconnects. Replies come in on the event bus's heart slot, which the owner
// feeds from the handler of command (0, 0).
//
// The clock helpers serve anyone measuring elapsed time; they need no instance.
class HeartbeatMgr {
public:
    static constexpr float FInterval = 4.0f;
    static constexpr int MaxWaitPacketCount = 2;

    // Subscribes to the heart slot and becomes Ins().
    explicit HeartbeatMgr(GameNetMgr* owner);
    ~HeartbeatMgr();
    HeartbeatMgr(const HeartbeatMgr&) = delete;
    HeartbeatMgr& operator=(const HeartbeatMgr&) = delete;

    // The last one made and not yet destroyed, or null.
    static HeartbeatMgr* Ins() { return s_ins; }

    void StartHearbeat();
    void StopHeartbeat();
    // Once a frame with the frame's game time.
    void OnUpdate(float delta);
    // A reply: `serverTime` in Unix milliseconds.
    void ReceiverHeartPacket(std::int64_t serverTime);

    bool IsRunning() const { return _isStartHeart; }
    int WaitPacketCount() const { return _currentWaitPacketCount; }
    // Local clock minus server clock in seconds, from the last reply.
    double IntervalTimer2Svr = 0;

    // Milliseconds since 1970-01-01 00:00 UTC, now or at a local date-time.
    static std::int64_t GetTimeStamp();
    static std::int64_t GetTimeStamp(const engine::DateTime& local);
    // Exactly 10 characters are seconds, any other length milliseconds; the local date-time of
    // the epoch plus that span. A text that is not a number is the epoch itself.
    static engine::DateTime UnixTimeToTime(const std::string& timeStamp);
    // (t1 - t2) in seconds.
    static double Timer(const engine::DateTime& t1, const engine::DateTime& t2);

private:
    void SendHeartbeat();

    static inline HeartbeatMgr* s_ins = nullptr;

    GameNetMgr* mOwner;
    bool _isStartHeart = false;
    int _currentWaitPacketCount = 0;
    float _fTimer = 0;
};

}  // namespace Vudura
