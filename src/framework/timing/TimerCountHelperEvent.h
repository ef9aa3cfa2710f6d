#pragma once

#include <memory>
#include <string>

#include "framework/timing/TimerCountHelper.h"

namespace Vudura {

// One scheduled timer. Events are pooled and handed out again under new ids, which is how a
// stale handle tells that its timer is over.
class TimerCountHelper::Event {
public:
    int Id = 0;  // 0: cancelled or free
    Callback Function;
    ArgCallback ArgFunction;  // used when Function is empty
    Object Arguments;
    std::string SModle;  // the tag; empty when untagged
    int Iterations = 1;  // calls still to make; 0 repeats without end
    float Interval = -1.0f;
    float DueTime = 0.0f;  // 0: cancelled through a handle
    float StartTime = 0.0f;
    float LifeTime = 0.0f;  // game time spent not paused
    bool Paused = false;
    // Set by a cancel through a handle. A due time of 0 also marks that, but it is a real due
    // time for a zero-delay timer scheduled before the first frame, which must still fire.
    bool Cancelled = false;
    // Set for owner-aware timers: false once the owner is deleted.
    std::shared_ptr<const bool> OwnerAlive;

    // Calls the callback (or frees a cancelled event) and schedules the next call.
    void Execute();
    void Recycle();

    bool OwnerGone() const { return OwnerAlive && !*OwnerAlive; }
    // The callback's name: "delegate" for an unnamed callable, empty without a callback.
    std::string MethodName() const;
    // Name and arguments, "OnTick(3, 4)"; "(function = null)" without a callback.
    std::string MethodInfo() const;
};

}  // namespace Vudura
