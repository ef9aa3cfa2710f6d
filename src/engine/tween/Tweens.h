#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Transform;
class TweenManager;

// Where tweens are made: value tweens through a getter and a setter, the transform shortcuts,
// shakes, punches and sequences, all on the current engine's TweenManager. Every tween plays
// at once (from the next step), in scaled game time, eased OutQuad, and is killed when it
// completes. Transform shortcuts use the transform as target (the key KillTweensOf takes) and
// stop quietly once it is destroyed. Without a running engine nothing starts and the returned
// handle is inactive.
class Tweens {
public:
    // Any value. Colours are vec4 (r, g, b, a); a UI element's anchored position is a vec2.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                    float duration);
    static Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                    const glm::vec2& endValue, float duration);
    static Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                    const glm::vec3& endValue, float duration);
    static Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                    const glm::vec4& endValue, float duration);
    // Shortest arc between the two rotations.
    static Tween To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                    const glm::quat& endValue, float duration);

    // Colour of anything with a colour getter and setter (materials, images, texts).
    static Tween Color(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                       const glm::vec4& endColor, float duration);
    // Alpha only; the other channels stay whatever they are while it runs.
    static Tween Fade(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, float endAlpha,
                      float duration);

    // World position, local position, and one axis of either (the other axes stay free).
    static Tween Move(Transform* transform, const glm::vec3& to, float duration);
    static Tween MoveX(Transform* transform, float to, float duration);
    static Tween MoveY(Transform* transform, float to, float duration);
    static Tween MoveZ(Transform* transform, float to, float duration);
    static Tween LocalMove(Transform* transform, const glm::vec3& to, float duration);
    static Tween LocalMoveX(Transform* transform, float to, float duration);
    static Tween LocalMoveY(Transform* transform, float to, float duration);
    static Tween LocalMoveZ(Transform* transform, float to, float duration);

    // Local scale.
    static Tween Scale(Transform* transform, const glm::vec3& to, float duration);
    static Tween Scale(Transform* transform, float to, float duration);

    // To a rotation given in Euler degrees: the shortest way, or (FastBeyond360) by the numbers,
    // so 0 to 720 turns twice.
    static Tween Rotate(Transform* transform, const glm::vec3& toEuler, float duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween Rotate(Transform* transform, const glm::quat& to, float duration);
    static Tween LocalRotate(Transform* transform, const glm::vec3& toEuler, float duration,
                             RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform* transform, const glm::quat& to, float duration);
    // Adds to the Euler angles; may pass 360 (a full spin is (0, 360, 0)).
    static Tween RotateBy(Transform* transform, const glm::vec3& byEuler, float duration);
    static Tween LocalRotateBy(Transform* transform, const glm::vec3& byEuler, float duration);
    // Turns by an amount added step by step onto the current rotation, so two of these on one
    // object (or one and a player's drag) combine instead of fighting. About the world's axes,
    // or the object's own for the Local one.
    static Tween BlendableRotateBy(Transform* transform, const glm::vec3& byEuler, float duration,
                                   RotateMode mode = RotateMode::Shortest);
    static Tween BlendableLocalRotateBy(Transform* transform, const glm::vec3& byEuler, float duration,
                                        RotateMode mode = RotateMode::Shortest);

    // Shakes of local position, local rotation (strength in degrees) and local scale. `vibrato`
    // is swings per second, `randomness` how far in degrees each swing may stray from straight
    // back, `fadeOut` lets the swings die down. A shake always ends where it began, and draws
    // on the manager's seeded generator, so a run repeats exactly.
    static Tween ShakePosition(Transform* transform, float duration, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform* transform, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* transform, float duration, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* transform, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* transform, float duration, float strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* transform, float duration, const glm::vec3& strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    // Any vector value (a UI element's position).
    static Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
                       const glm::vec3& strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

    // Punches: out by `punch`, then spring back to the start. `vibrato` is swings per second;
    // `elasticity` 0..1 is how far the swings pass back beyond the start.
    static Tween PunchPosition(Transform* transform, const glm::vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchRotation(Transform* transform, const glm::vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform* transform, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);

    static Sequence NewSequence();

    // Kills the tweens whose target is the key (for transform shortcuts: the Transform*), and
    // the sequences that hold one. With `complete` they first jump to their end, callbacks and
    // all. Returns how many were killed.
    static int KillTweensOf(const void* target, bool complete = false);
    static int KillById(const std::string& id, bool complete = false);
    static int KillById(int id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const void* target);

    static void SetRandomSeed(std::uint32_t seed);
    // The current engine's manager, made on first use; null (with a log line) without an engine.
    static TweenManager* Manager();
};

}  // namespace engine
