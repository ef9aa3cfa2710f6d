#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks that plays as one tween (made by Tweens::NewSequence).
// The sequence owns what is added to it and drives it: loops, pauses and kills apply to the
// whole. Build it before it first steps (the frame it is made); its timeline is fixed after.
// Tweens on the timeline read their start values when the sequence reaches them, so two moves
// appended one after the other chain. Callbacks fire each time the play head reaches their
// time, even when a long frame jumps past it; at a yoyo turn they fire once.
// Sequences are not eased unless asked (SetEase on the sequence eases the whole timeline).
class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence(TweenManager* manager, TweenId id) : Tween(manager, id) {}

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the same time as the last tween, interval or callback appended (or inserted).
    Sequence& Join(const Tween& tween);
    // At `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Pushes everything already placed later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);
};

}  // namespace engine
