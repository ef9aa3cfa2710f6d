#include "framework/timing/TimerCountHelperEvent.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Vudura {

void TimerCountHelper::Event::Execute() {
    if (Id == 0 || Cancelled || OwnerGone()) {
        Recycle();
        return;
    }
    const int id = Id;
    if (Function) {
        Function();
    } else if (ArgFunction) {
        ArgFunction(Arguments);
    } else {
        engine::Log::Error(std::string("Error: (TimerCountHelper.Event) ") + "Aborted event because function is null.");
        Recycle();
        return;
    }
    // A callback that cancelled its own timer (or rescheduled through its handle) has spoken:
    // leave the event cancelled, to be freed at its next examination, instead of giving it a
    // new due time that would bring it back.
    if (Id != id || Id == 0 || Cancelled) return;
    if (Iterations > 0) {
        Iterations -= 1;
        if (Iterations == 0) {
            Recycle();
            return;
        }
    }
    DueTime = engine::Time::time() + Interval;
}

void TimerCountHelper::Event::Recycle() {
    Id = 0;
    DueTime = 0.0f;
    Cancelled = false;
    StartTime = 0.0f;
    Function = {};
    ArgFunction = {};
    Arguments = {};
    OwnerAlive.reset();
    TimerCountHelper::MoveToPool(this, TimerCountHelper::m_EventIterator);
}

std::string TimerCountHelper::Event::MethodName() const {
    if (!Function && !ArgFunction) return {};
    const std::string& name = Function ? Function.MethodName() : ArgFunction.MethodName();
    // Unnamed callables, like compiler-generated methods, go by one name.
    if (name.empty() || name.front() == '<') return "delegate";
    return name;
}

std::string TimerCountHelper::Event::MethodInfo() const {
    if (!Function && !ArgFunction) return "(function = null)";
    std::string arguments;
    if (const ObjectArray* array = Arguments.TryAs<ObjectArray>()) {
        for (size_t i = 0; i < array->size(); ++i) {
            if (i > 0) arguments += ", ";
            arguments += (*array)[i].ToString();
        }
    } else {
        arguments = Arguments.ToString();
    }
    return MethodName() + "(" + arguments + ")";
}

}  // namespace Vudura
