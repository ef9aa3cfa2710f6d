#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Easing.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class TweenManager;
struct TweenCore;

// A handle to a running tween (made by Tweens). Handles are cheap values: copy them, keep them,
// let them go; the tween runs on without them. Once the tween has ended and its slot is reused,
// or its engine is gone, a handle reads as inactive and every call on it does nothing.
// Setters return the handle so a tween is set up in one expression:
//   Tweens::Scale(t, 1.0f, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });
class Tween {
public:
    Tween() = default;
    Tween(TweenManager* manager, TweenId id);

    // Alive: not killed, not completed and auto-killed, not recycled.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, not counting the delay; of the current loop only when !includeLoops.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or every loop (infinite for endless loops); the delay is not counted.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    TweenId Id() const { return m_id; }
    bool operator==(const Tween& other) const { return m_manager == other.m_manager && m_id == other.m_id; }

    // Settings. Delay, loops, From and relative apply only before the tween first steps.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // `overshootOrAmplitude`: overshoot of the Back curves, amplitude of the Elastic ones;
    // `period`: the Elastic period (0 for the usual one).
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    Tween& SetEase(EaseCurve curve);
    // -1 loops for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: runs on unscaled time, so it plays on while the game is paused by a time scale of 0.
    Tween& SetUpdate(bool ignoreTimeScale);
    // Off: the tween stays alive after completing, to be restarted or rewound.
    Tween& SetAutoKill(bool autoKill);
    Tween& SetId(std::string id);
    Tween& SetId(int id);
    // The key KillTweensOf finds it by; with `alive` (an AliveToken), the tween stops quietly,
    // without calling setters or callbacks, once the token reads false.
    Tween& SetTarget(const void* key, std::shared_ptr<const bool> alive = {});
    // The end value counts from the start value (end = start + value).
    Tween& SetRelative(bool relative = true);
    // Jumps to the given value now and tweens back to the current one (relative: from current +
    // value).
    Tween& From(bool relative = false);

    Tween& OnStart(std::function<void()> callback);         // once, when the delay has passed
    Tween& OnUpdate(std::function<void()> callback);        // every step that moved it
    Tween& OnStepComplete(std::function<void()> callback);  // at the end of every loop
    Tween& OnComplete(std::function<void()> callback);      // once, at the very end
    Tween& OnKill(std::function<void()> callback);          // when killed (not when its target died)

    void Play();
    void Pause();
    void Restart(bool includeDelay = true);
    // Back to the start values, paused.
    void Rewind(bool includeDelay = true);
    // Jumps to the end (calling the callbacks on the way); endless tweens have no end.
    void Complete();
    void Kill(bool complete = false);

protected:
    TweenManager* Manager() const;
    TweenCore* Core() const;
    // The core when its settings may still change; logs why not otherwise.
    TweenCore* Unstarted(const char* setting) const;

    TweenManager* m_manager = nullptr;
    std::shared_ptr<const bool> m_managerAlive;
    TweenId m_id;
};

}  // namespace engine
