/*
 * Runs two independent countdowns, one written to a text and one to an image's fill, each as a
 * routine that wakes several times a second. A pass recomputes the time left from the start
 * date-time instead of subtracting steps, so late wake-ups do not add up. Starting a countdown
 * first stops the running one of its kind. Stopping skips the completion handler, which runs when
 * the time is used up. The text countdown can also launch a shake routine near its end.
 */
#include "game/core/ClockCorouUtili.h"

#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/timing/SimpleRoutineMgr.h"

namespace game {
namespace {

engine::GameObject* ParentOf(engine::Component* component) {
    if (!component) return nullptr;
    engine::Transform* parent = component->gameObject()->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // The year is counted from March, so a leap day is its last day. 1970-01-01 becomes year 1969,
    // era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    // Integer division rounds toward zero; the -399 makes it round down for negative years, which
    // keeps yoe in 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153u * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2u) / 5u + static_cast<unsigned>(d) - 1u;
    const unsigned doe = yoe * 365u + yoe / 4u - yoe / 100u + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

double SecondsOf(const engine::DateTime& t) {
    return static_cast<double>(DaysFromCivil(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 +
           t.minute * 60.0 + t.second + t.millisecond / 1000.0;
}

}  // namespace

ClockCorouUtili::ClockCorouUtili(engine::Text* text) : m_ClockText(text), _trParent(ParentOf(text)) {}

ClockCorouUtili::ClockCorouUtili(engine::Image* image) : m_ImgClock(image), _trParent(ParentOf(image)) {}

// The container is fixed here, while the shake looks up the text's parent itself, so the two may
// be different objects.
ClockCorouUtili::ClockCorouUtili(engine::Text* text, engine::GameObject* container)
    : m_ClockText(text), _trParent(container) {}

ClockCorouUtili::~ClockCorouUtili() {
    // The routines refer to this object; none may outlive it.
    ClockCorou.Stop();
    ShakeCorou.Stop();
    FaguangKuangCorou.Stop();
}

double ClockCorouUtili::SecondsBetween(const engine::DateTime& start, const engine::DateTime& now) {
    return SecondsOf(now) - SecondsOf(start);
}

double ClockCorouUtili::Elapsed(const engine::DateTime& start) const {
    return SecondsBetween(start, m_clock ? m_clock() : engine::DateTime::Now());
}

void ClockCorouUtili::StartCounDown(const engine::DateTime& startTime, int time, bool isShake,
                                    std::function<void()> onHandler) {
    // Stopping hides the container, so this has to come before the line that shows it.
    StopClockCorou();
    if (engine::GameObject* container = _trParent.Get()) container->SetActive(true);
    ClockCorou = Vudura::SimpleRoutineMgr::Ins().StartRoutine(TextCountDown(startTime, time, isShake, std::move(onHandler)));
}

engine::Routine ClockCorouUtili::TextCountDown(engine::DateTime start, int time, bool shake,
                                               std::function<void()> onHandler) {
    double elapsed = Elapsed(start);
    // This tests the time left at the previous pass. With 0.4 s left another pass runs; that one
    // finds about 0.2 s, waits once more and the loop ends close to zero. A start time already
    // used up skips the loop and finishes at once.
    while (time - elapsed > 0.3) {
        elapsed = Elapsed(start);
        // The cast drops the fraction, so 9.9 s left reads "9".
        if (engine::Text* text = m_ClockText.Get()) text->SetText(std::to_string(static_cast<int>(time - elapsed)));
        if (shake) ClockShakeTween(time - elapsed);
        co_await engine::WaitForSeconds{0.2f};
    }
    if (engine::GameObject* container = _trParent.Get()) container->SetActive(false);
    if (engine::Text* text = m_ClockText.Get()) text->SetText("0");
    if (onHandler) onHandler();
}

void ClockCorouUtili::StopClockCorou() {
    // Without a running countdown the text and container are left as they are.
    if (!ClockCorou.IsRunning()) return;
    ClockCorou.Stop();
    if (engine::Text* text = m_ClockText.Get()) {
        if (engine::GameObject* container = _trParent.Get()) container->SetActive(false);
        text->SetText("0");
    }
}

void ClockCorouUtili::StartImgCounDown(const engine::DateTime& startTime, int time, std::function<void()> onHandler) {
    StopFaguangKuangCorou();
    if (engine::Image* image = m_ImgClock.Get()) image->gameObject()->SetActive(true);
    FaguangKuangCorou = Vudura::SimpleRoutineMgr::Ins().StartRoutine(ImageCountDown(startTime, time, std::move(onHandler)));
}

engine::Routine ClockCorouUtili::ImageCountDown(engine::DateTime start, int time, std::function<void()> onHandler) {
    double elapsed = Elapsed(start);
    while (time - elapsed > 0.3) {
        elapsed = Elapsed(start);
        // With time 20 and 5 s elapsed the fill is 0.75. The reference is fetched on each pass
        // because the image may go away during a wait.
        if (engine::Image* image = m_ImgClock.Get())
            image->SetFillAmount(static_cast<float>((time - elapsed) / time));
        co_await engine::WaitForSeconds{0.1f};
    }
    // Unlike in the text countdown, the handler runs while the display is still shown.
    if (onHandler) onHandler();
    if (engine::Image* image = m_ImgClock.Get()) image->gameObject()->SetActive(false);
}

void ClockCorouUtili::StopFaguangKuangCorou() {
    if (!FaguangKuangCorou.IsRunning()) return;
    FaguangKuangCorou.Stop();
    if (engine::Image* image = m_ImgClock.Get()) {
        // A stopped image goes back to full, so its next showing does not begin with the old
        // fraction.
        image->SetFillAmount(1.0f);
        image->gameObject()->SetActive(false);
    }
}

void ClockCorouUtili::ClockShakeTween(double secondsLeft) {
    // The countdown calls this on every pass, about five times a second; m_isShake lets one shake
    // routine run at a time.
    if (secondsLeft <= 0.0 || secondsLeft > 3.0 || m_isShake) return;
    m_isShake = true;
    ShakeCorou = Vudura::SimpleRoutineMgr::Ins().StartRoutine(Shake(secondsLeft));
}

engine::Routine ClockCorouUtili::Shake(double secondsLeft) {
    // With 2.9 s left k takes 0, 1 and 2, which gives three shakes a second apart.
    for (int k = 0; k <= secondsLeft; ++k) {
        if (engine::Text* text = m_ClockText.Get()) {
            if (engine::GameObject* parent = ParentOf(text)) {
                engine::Transform* shaken = parent->transform();
                engine::Tweens::ShakeRotation(shaken, 1.0f, glm::vec3(25.0f), 300, 45.0f, true);
                engine::Tweens::ShakeScale(shaken, 1.0f, glm::vec3(0.2f), 5, 25.0f, true);
            }
        }
        co_await engine::WaitForSeconds{1.0f};
    }
    m_isShake = false;
}

}  // namespace game
