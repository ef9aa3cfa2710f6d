#pragma once

#include <memory>
#include <string>

#include "framework/timing/TimerCountHelper.h"

namespace Vudura {

// The caller's grip on one timer: pause it, read how far along it is, cancel it. A handle
// carries one timer at a time; scheduling again through it cancels the earlier one. Once its
// timer has finished (and the event was reused under another id) the handle is inactive, and
// every read gives 0 and every write does nothing.
class TimerCountHelper::Handle {
public:
    bool Active() const;

    bool Paused() const;
    void SetPaused(bool paused);

    int Id() const;
    float TimeOfInitiation() const;
    float TimeOfFirstIteration() const;
    float TimeOfNextIteration() const;
    float TimeUntilNextIteration() const;
    float DurationLeft() const;
    float TimeOfLastIteration() const;
    // Delay of the first call, rounded to the thousandth.
    float Delay() const;
    float Interval() const;
    void SetInterval(float interval);
    float DurationTotal() const;
    // Game time the timer has run, pauses not counted.
    float Duration() const;
    int IterationsTotal() const;
    int IterationsLeft() const;
    std::string MethodName() const;
    std::string MethodInfo() const;

    void Cancel();
    // Makes the timer due now, so it is called at its next examination.
    void Execute();

private:
    friend class TimerCountHelper;

    // The bound event while it still carries this handle's id, else null.
    std::shared_ptr<Event> Live() const;

    std::weak_ptr<Event> m_Event;
    int m_Id = 0;
    int m_StartIterations = 1;
    float m_FirstDueTime = 0.0f;
};

}  // namespace Vudura
