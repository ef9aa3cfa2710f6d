#pragma once

namespace engine {

// The value side of a tween: reads where the target starts and writes the target for a point of
// the tween's progress. The manager owns the timing; a plugin only knows values.
class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;

    // Reads the start value from the target, the first time the tween starts.
    virtual void Startup() = 0;
    // Writes the target for `progress`: 0 at the start, 1 at the end, beyond for overshooting
    // curves and for incremental loops (1 + progress into the second loop...).
    virtual void Apply(float progress) = 0;
    // Turns the tween around: the target jumps to the given value now and tweens back to where
    // it was. False when this kind of tween cannot run from a value.
    virtual bool MakeFrom(bool relative) {
        (void)relative;
        return false;
    }
    // End value counts from the start value. False when this kind of tween has no end value.
    virtual bool SetRelative(bool relative) {
        (void)relative;
        return false;
    }
    // Drops what the getters and setters captured, so a recycled slot keeps nothing alive.
    virtual void Release() = 0;
};

}  // namespace engine
