#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// Drives a clock display from a start date-time: a text showing the whole seconds left, or an
// image whose fill shows the fraction left. The counting runs as routines on SimpleRoutineMgr's
// host and reads the local wall clock, so a countdown started earlier (a saved start time)
// picks up where it should be.
class ClockCorouUtili {
public:
    using Clock = std::function<engine::DateTime()>;

    // The container shown while counting is the text's (or the image's) parent unless given.
    explicit ClockCorouUtili(engine::Text* text);
    explicit ClockCorouUtili(engine::Image* image);
    ClockCorouUtili(engine::Text* text, engine::GameObject* container);
    ~ClockCorouUtili();
    ClockCorouUtili(const ClockCorouUtili&) = delete;
    ClockCorouUtili& operator=(const ClockCorouUtili&) = delete;

    void StartCounDown(const engine::DateTime& startTime, int time, bool isShake,
                       std::function<void()> onHandler = {});
    void StopClockCorou();
    void StartImgCounDown(const engine::DateTime& startTime, int time, std::function<void()> onHandler = {});
    void StopFaguangKuangCorou();
    // Shakes the text's parent once a second for the last seconds: 0 < secondsLeft <= 3.
    void ClockShakeTween(double secondsLeft);

    bool isShake() const { return m_isShake; }
    bool IsCounting() const { return ClockCorou.IsRunning(); }
    bool IsImgCounting() const { return FaguangKuangCorou.IsRunning(); }

    // Seconds from `start` to `now`, fractions included.
    static double SecondsBetween(const engine::DateTime& start, const engine::DateTime& now);
    // The wall clock read for elapsed time; local time unless replaced (tests step it).
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    engine::RoutineHandle ClockCorou;
    engine::RoutineHandle ShakeCorou;
    engine::RoutineHandle FaguangKuangCorou;

private:
    double Elapsed(const engine::DateTime& start) const;
    engine::Routine TextCountDown(engine::DateTime start, int time, bool shake, std::function<void()> onHandler);
    engine::Routine ImageCountDown(engine::DateTime start, int time, std::function<void()> onHandler);
    engine::Routine Shake(double secondsLeft);

    engine::Ref<engine::Text> m_ClockText;
    engine::Ref<engine::Image> m_ImgClock;
    engine::Ref<engine::GameObject> _trParent;
    bool m_isShake = false;
    Clock m_clock;
};

}  // namespace game
