/*
 * Reads and steers one timer through a weak reference to its event and the id it was bound with.
 * The methods go through Live, so once the timer is over, getters give zero, false or empty text
 * and setters do nothing. The starting count and first due time are the handle's own copies,
 * because the event's values change as it runs.
 */
#include "framework/timing/TimerCountHelperHandle.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Vudura {

// The id check is needed because events are reused: a handle bound to id 7 must not follow the
// same event once it is handed out as 12. An id of 0 is refused separately, since a freed event
// also has id 0.
std::shared_ptr<TimerCountHelper::Event> TimerCountHelper::Handle::Live() const {
    std::shared_ptr<Event> event = m_Event.lock();
    if (!event || m_Id == 0 || event->Id != m_Id) return nullptr;
    return event;
}

bool TimerCountHelper::Handle::Active() const { return Live() != nullptr; }

bool TimerCountHelper::Handle::Paused() const {
    auto event = Live();
    return event && event->Paused;
}

void TimerCountHelper::Handle::SetPaused(bool paused) {
    if (auto event = Live()) event->Paused = paused;
}

int TimerCountHelper::Handle::Id() const { return Live() ? m_Id : 0; }

float TimerCountHelper::Handle::TimeOfInitiation() const {
    auto event = Live();
    return event ? event->StartTime : 0.0f;
}

float TimerCountHelper::Handle::TimeOfFirstIteration() const { return Live() ? m_FirstDueTime : 0.0f; }

float TimerCountHelper::Handle::TimeOfNextIteration() const {
    auto event = Live();
    return event ? event->DueTime : 0.0f;
}

float TimerCountHelper::Handle::TimeUntilNextIteration() const {
    auto event = Live();
    return event ? event->DueTime - engine::Time::time() : 0.0f;
}

// With 1 s until the next call, an interval of 2 and 3 calls left, this gives 1 + 2 * 2 = 5.
float TimerCountHelper::Handle::DurationLeft() const {
    auto event = Live();
    if (!event) return 0.0f;
    return TimeUntilNextIteration() + event->Interval * static_cast<float>(event->Iterations - 1);
}

float TimerCountHelper::Handle::TimeOfLastIteration() const {
    return Live() ? engine::Time::time() + DurationLeft() : 0.0f;
}

// Rounding to thousandths hides float error: a 0.1 s delay started at time 1000 is stored as a
// difference of about 0.09998, which comes back as 0.1.
float TimerCountHelper::Handle::Delay() const {
    auto event = Live();
    if (!event) return 0.0f;
    // nearbyint rounds halves to even in the default rounding mode.
    const double thousandths = static_cast<double>(m_FirstDueTime - event->StartTime) * 1000.0;
    return static_cast<float>(std::nearbyint(thousandths) / 1000.0);
}

float TimerCountHelper::Handle::Interval() const {
    auto event = Live();
    return event ? event->Interval : 0.0f;
}

void TimerCountHelper::Handle::SetInterval(float interval) {
    if (auto event = Live()) event->Interval = interval;
}

float TimerCountHelper::Handle::DurationTotal() const {
    auto event = Live();
    if (!event) return 0.0f;
    const float repeats = m_StartIterations > 1 ? event->Interval : 0.0f;
    return Delay() + static_cast<float>(m_StartIterations) * repeats;
}

float TimerCountHelper::Handle::Duration() const {
    auto event = Live();
    return event ? event->LifeTime : 0.0f;
}

int TimerCountHelper::Handle::IterationsTotal() const { return Live() ? m_StartIterations : 0; }

int TimerCountHelper::Handle::IterationsLeft() const {
    auto event = Live();
    return event ? event->Iterations : 0;
}

std::string TimerCountHelper::Handle::MethodName() const {
    auto event = Live();
    return event ? event->MethodName() : std::string();
}

std::string TimerCountHelper::Handle::MethodInfo() const {
    auto event = Live();
    return event ? event->MethodInfo() : std::string();
}

void TimerCountHelper::Handle::Cancel() { TimerCountHelper::Cancel(this); }

// Does not call anything here: the timer becomes due now and fires at its next examination, even
// if paused, because Update tests the due time first.
void TimerCountHelper::Handle::Execute() {
    if (auto event = Live()) event->DueTime = engine::Time::time();
}

}  // namespace Vudura
