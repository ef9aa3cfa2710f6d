/*
 * Factories that turn a request such as move, fade, shake or punch into a playing tween and return
 * a handle to it. Each one checks its input, asks the manager for a slot holding the right plugin,
 * fills that plugin with accessors and an end value or path, and wraps the slot's id in a Tween.
 * Nothing moves here: the manager steps the tween later, and the plugin then reads and writes the
 * target through the accessors. When a factory cannot start, it logs an error and returns an empty
 * handle. Kill and query calls look the manager up quietly instead, since having no manager simply
 * means there is nothing to act on.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/BlendableRotationPlugin.h"
#include "engine/tween/OffsetPathPlugin.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValuePlugin.h"

namespace engine {
namespace {

// One bit per component, in x, y, z, w order, so masks can be combined with a bitwise or.
// CHANNEL_A is the fourth component, which is alpha when a vec4 holds a colour.
constexpr unsigned AXIS_X = 1u, AXIS_Y = 2u, AXIS_Z = 4u, CHANNEL_A = 8u;

// Lookup for calls that act on tweens already made. Unlike Tweens::Manager() it logs nothing, and
// it returns null both without an engine and when the engine has no tween manager, so callers must
// test the result.
TweenManager* ExistingManager() {
    Engine* e = Engine::Current();
    return e ? e->FindService<TweenManager>() : nullptr;
}

// Common path of the value tweens. The start value is not read here; the plugin reads it through
// the getter when the tween first starts, so a change made to the target before then is picked up.
// Whatever the accessors capture has to live as long as the tween unless a target with an alive
// token is given.
template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, const T& end, float duration,
                unsigned mask = ValuePlugin<T>::ALL_COMPONENTS, Transform* target = nullptr) {
    TweenManager* m = Tweens::Manager();
    if (!m) return {};
    // Tested before a slot is taken, so a refused call leaves no half-built tween in the manager.
    if (!getter || !setter) {
        Log::Error("tween: a value tween needs both a getter and a setter; nothing started");
        return {};
    }
    TweenId id;
    // NewTween fills in id as well as returning the plugin, so the handle can be built only after
    // this statement. The accessors are moved in and are empty from here on.
    m->NewTween<ValuePlugin<T>>(duration, id).Init(std::move(getter), std::move(setter), end, mask);
    Tween tween(m, id);
    // The accessors hold a bare Transform pointer. The token goes along with it so that the tween
    // can be tied to the transform's lifetime, and the pointer becomes the key that KillTweensOf
    // and IsTweening match.
    if (target) tween.SetTarget(target, target->AliveToken());
    return tween;
}

// Called before any lambda captures the pointer. The accessors run during a later step, so a null
// let through here would fail far from the call that passed it.
bool Usable(const Transform* transform) {
    if (transform) return true;
    Log::Error("tween: no transform given; nothing started");
    return false;
}

// World-space move. The mask picks the components to drive; the others in `to` are filler. The
// setter still receives a whole vector.
Tween MakePosition(Transform* t, const glm::vec3& to, float duration, unsigned mask) {
    if (!Usable(t)) return {};
    return MakeValue<glm::vec3>([t] { return t->position(); }, [t](glm::vec3 v) { t->SetPosition(v); }, to,
                                duration, mask, t);
}

// Same as MakePosition, but reads and writes relative to the parent.
Tween MakeLocalPosition(Transform* t, const glm::vec3& to, float duration, unsigned mask) {
    if (!Usable(t)) return {};
    return MakeValue<glm::vec3>([t] { return t->localPosition(); }, [t](glm::vec3 v) { t->SetLocalPosition(v); },
                                to, duration, mask, t);
}

// Interpolates the three angles as plain numbers, so whole turns survive: from 0 to 720 the target
// spins twice. The transform must already have been checked, as t->AliveToken() is called on it in
// MakeValue.
Tween MakeEuler(Transform* t, const glm::vec3& euler, float duration, bool local) {
    if (local)
        return MakeValue<glm::vec3>([t] { return t->localEulerAngles(); },
                                    [t](glm::vec3 v) { t->SetLocalEulerAngles(v); }, euler, duration,
                                    ValuePlugin<glm::vec3>::ALL_COMPONENTS, t);
    return MakeValue<glm::vec3>([t] { return t->eulerAngles(); }, [t](glm::vec3 v) { t->SetEulerAngles(v); }, euler,
                                duration, ValuePlugin<glm::vec3>::ALL_COMPONENTS, t);
}

// Interpolates between orientations rather than angles, so the number of turns in the request is
// lost: an end of 370 degrees is the same orientation as 10. The caller must have checked the
// transform.
Tween MakeRotation(Transform* t, const glm::quat& to, float duration, bool local) {
    if (local)
        return MakeValue<glm::quat>([t] { return t->localRotation(); },
                                    [t](glm::quat q) { t->SetLocalRotation(q); }, to, duration,
                                    ValuePlugin<glm::quat>::ALL_COMPONENTS, t);
    return MakeValue<glm::quat>([t] { return t->rotation(); }, [t](glm::quat q) { t->SetRotation(q); }, to,
                                duration, ValuePlugin<glm::quat>::ALL_COMPONENTS, t);
}

// Follows the same steps as MakeValue, but this plugin is given the transform itself in place of a
// getter and setter, so the call cannot go through that helper.
Tween MakeBlendable(Transform* t, const glm::vec3& by, float duration, RotateMode mode, bool world) {
    if (!Usable(t)) return {};
    TweenManager* m = Tweens::Manager();
    if (!m) return {};
    TweenId id;
    m->NewTween<BlendableRotationPlugin>(duration, id).Init(t, by, mode, world);
    Tween tween(m, id);
    tween.SetTarget(t, t->AliveToken());
    return tween;
}

// Vibrato counts swings per second, and this gives the total for the whole duration, rounded to
// nearest with halves going away from zero. Vibrato 10 over 0.5 s gives 5 swings, and over 0.25 s
// gives 2.5, rounded to 3. A negative duration counts as zero and gives none.
int Swings(int vibrato, float duration) {
    return static_cast<int>(std::lround(static_cast<double>(vibrato) * std::max(0.0f, duration)));
}

// Shakes and punches move along their own swings; easing the whole would bunch them up.
Tween MakePath(OffsetPathPlugin*& plugin, float duration, Transform* target) {
    TweenManager* m = Tweens::Manager();
    if (!m) return {};
    TweenId id;
    // Handed out through the reference because the caller still has to give the plugin its
    // accessors and path. On the early return above it is left untouched, so callers set it to
    // null first and test it to see whether a tween was made.
    plugin = &m->NewTween<OffsetPathPlugin>(duration, id);
    Tween tween(m, id);
    tween.SetEase(Ease::Linear);
    if (target) tween.SetTarget(target, target->AliveToken());
    return tween;
}

enum class Channel { Position, Rotation, Scale };

// Makes the path tween and connects it to one local property of the transform; the caller must
// then build the shake or punch on the returned plugin. On null, `out` is an empty handle.
OffsetPathPlugin* TransformPath(Transform* t, Channel channel, float duration, Tween& out) {
    OffsetPathPlugin* plugin = nullptr;
    out = MakePath(plugin, duration, t);
    if (!plugin) return nullptr;
    switch (channel) {
        case Channel::Position:
            plugin->InitAdd([t] { return t->localPosition(); }, [t](glm::vec3 v) { t->SetLocalPosition(v); });
            break;
        case Channel::Scale:
            plugin->InitAdd([t] { return t->localScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); });
            break;
        case Channel::Rotation:
            // Orientations combine by multiplication rather than by adding components, so rotation
            // has its own initialiser with quaternion accessors.
            plugin->InitRotate([t] { return t->localRotation(); }, [t](glm::quat q) { t->SetLocalRotation(q); });
            break;
    }
    return plugin;
}

// Vector strength gives each axis its own reach; the scalar overloads pass the same value for all
// three.
Tween ShakeTransform(Transform* t, Channel channel, float duration, const glm::vec3& strength, int vibrato,
                     float randomness, bool fadeOut) {
    if (!Usable(t)) return {};
    Tween tween;
    // A non-null plugin proves that the manager exists, so the second Manager() call can be
    // dereferenced. All shakes share that manager's generator, so repeating a run exactly takes
    // the same seed and the same order of shakes.
    if (OffsetPathPlugin* plugin = TransformPath(t, channel, duration, tween))
        plugin->BuildShake(strength, Swings(vibrato, duration), randomness, fadeOut, Tweens::Manager()->Random());
    return tween;
}

// Built like a shake but without the random generator, so equal arguments describe the same path
// whatever the seed.
Tween PunchTransform(Transform* t, Channel channel, const glm::vec3& punch, float duration, int vibrato,
                     float elasticity) {
    if (!Usable(t)) return {};
    Tween tween;
    if (OffsetPathPlugin* plugin = TransformPath(t, channel, duration, tween))
        plugin->BuildPunch(punch, Swings(vibrato, duration), elasticity);
    return tween;
}

}  // namespace

// Used by everything that creates a tween or sets the seed. Null means that no engine is running,
// and the error is already logged, so callers just return an empty result.
TweenManager* Tweens::Manager() {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("tween: no engine is running; nothing started");
        return nullptr;
    }
    return &e->GetService<TweenManager>();
}

// The To overloads set no target. Until the caller sets one on the handle, KillTweensOf cannot
// find these tweens by object.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return MakeValue<float>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, const glm::vec2& endValue,
                 float duration) {
    return MakeValue<glm::vec2>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& endValue,
                 float duration) {
    return MakeValue<glm::vec3>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, const glm::vec4& endValue,
                 float duration) {
    return MakeValue<glm::vec4>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter, const glm::quat& endValue,
                 float duration) {
    return MakeValue<glm::quat>(std::move(getter), std::move(setter), endValue, duration);
}

// Drives all four components, alpha included; use Fade to leave the colour itself out of the
// tween.
Tween Tweens::Color(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                    const glm::vec4& endColor, float duration) {
    return MakeValue<glm::vec4>(std::move(getter), std::move(setter), endColor, duration);
}

Tween Tweens::Fade(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, float endAlpha,
                   float duration) {
    // The zeros are not a colour to reach: the mask restricts the tween to the fourth component.
    return MakeValue<glm::vec4>(std::move(getter), std::move(setter), glm::vec4(0, 0, 0, endAlpha), duration,
                                CHANNEL_A);
}

Tween Tweens::Move(Transform* t, const glm::vec3& to, float duration) {
    return MakePosition(t, to, duration, ValuePlugin<glm::vec3>::ALL_COMPONENTS);
}
// The zeros fill the axes that the mask leaves out, so this does not send y and z to the origin.
Tween Tweens::MoveX(Transform* t, float to, float duration) { return MakePosition(t, {to, 0, 0}, duration, AXIS_X); }
Tween Tweens::MoveY(Transform* t, float to, float duration) { return MakePosition(t, {0, to, 0}, duration, AXIS_Y); }
Tween Tweens::MoveZ(Transform* t, float to, float duration) { return MakePosition(t, {0, 0, to}, duration, AXIS_Z); }

Tween Tweens::LocalMove(Transform* t, const glm::vec3& to, float duration) {
    return MakeLocalPosition(t, to, duration, ValuePlugin<glm::vec3>::ALL_COMPONENTS);
}
Tween Tweens::LocalMoveX(Transform* t, float to, float duration) {
    return MakeLocalPosition(t, {to, 0, 0}, duration, AXIS_X);
}
Tween Tweens::LocalMoveY(Transform* t, float to, float duration) {
    return MakeLocalPosition(t, {0, to, 0}, duration, AXIS_Y);
}
Tween Tweens::LocalMoveZ(Transform* t, float to, float duration) {
    return MakeLocalPosition(t, {0, 0, to}, duration, AXIS_Z);
}

Tween Tweens::Scale(Transform* t, const glm::vec3& to, float duration) {
    if (!Usable(t)) return {};
    return MakeValue<glm::vec3>([t] { return t->localScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, to,
                                duration, ValuePlugin<glm::vec3>::ALL_COMPONENTS, t);
}

Tween Tweens::Scale(Transform* t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }

// The mode decides which representation is interpolated. From 0 to 350 degrees about one axis,
// FastBeyond360 turns forward through 350, while the shortest arc goes 10 degrees the other way.
Tween Tweens::Rotate(Transform* t, const glm::vec3& toEuler, float duration, RotateMode mode) {
    if (!Usable(t)) return {};
    if (mode == RotateMode::FastBeyond360) return MakeEuler(t, toEuler, duration, false);
    return MakeRotation(t, Transform::EulerToQuat(toEuler), duration, false);
}

Tween Tweens::Rotate(Transform* t, const glm::quat& to, float duration) {
    if (!Usable(t)) return {};
    return MakeRotation(t, to, duration, false);
}

Tween Tweens::LocalRotate(Transform* t, const glm::vec3& toEuler, float duration, RotateMode mode) {
    if (!Usable(t)) return {};
    if (mode == RotateMode::FastBeyond360) return MakeEuler(t, toEuler, duration, true);
    return MakeRotation(t, Transform::EulerToQuat(toEuler), duration, true);
}

Tween Tweens::LocalRotate(Transform* t, const glm::quat& to, float duration) {
    if (!Usable(t)) return {};
    return MakeRotation(t, to, duration, true);
}

// Uses the angle path so that a change of more than a full turn is kept, and counts the end from
// the start value: starting at 30, a change of 90 ends at 120. The start is the one read when the
// tween begins, not the one at the time of this call.
Tween Tweens::RotateBy(Transform* t, const glm::vec3& byEuler, float duration) {
    if (!Usable(t)) return {};
    return MakeEuler(t, byEuler, duration, false).SetRelative(true);
}

Tween Tweens::LocalRotateBy(Transform* t, const glm::vec3& byEuler, float duration) {
    if (!Usable(t)) return {};
    return MakeEuler(t, byEuler, duration, true).SetRelative(true);
}

// The last argument chooses world space here and local space in the variant below.
Tween Tweens::BlendableRotateBy(Transform* t, const glm::vec3& byEuler, float duration, RotateMode mode) {
    return MakeBlendable(t, byEuler, duration, mode, true);
}

Tween Tweens::BlendableLocalRotateBy(Transform* t, const glm::vec3& byEuler, float duration, RotateMode mode) {
    return MakeBlendable(t, byEuler, duration, mode, false);
}

Tween Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    return ShakeTransform(t, Channel::Position, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween Tweens::ShakePosition(Transform* t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
    return ShakeTransform(t, Channel::Position, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    return ShakeTransform(t, Channel::Rotation, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeRotation(Transform* t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
    return ShakeTransform(t, Channel::Rotation, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeTransform(t, Channel::Scale, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform* t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                         bool fadeOut) {
    return ShakeTransform(t, Channel::Scale, duration, strength, vibrato, randomness, fadeOut);
}

// Shakes any vec3 through the caller's accessors. With no transform involved, no target is set, so
// the captured objects must outlive the tween.
Tween Tweens::Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
                    const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
    if (!getter || !setter) {
        Log::Error("tween: a shake needs both a getter and a setter; nothing started");
        return {};
    }
    OffsetPathPlugin* plugin = nullptr;
    Tween tween = MakePath(plugin, duration, nullptr);
    // The plugin stays null when there is no manager; the tween is then the empty handle, and the
    // Manager() dereference below is not reached.
    if (!plugin) return tween;
    plugin->InitAdd(std::move(getter), std::move(setter));
    plugin->BuildShake(strength, Swings(vibrato, duration), randomness, fadeOut, Manager()->Random());
    return tween;
}

// Punches act on the transform's local values, as shakes do, so a moving parent carries the effect
// along.
Tween Tweens::PunchPosition(Transform* t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return PunchTransform(t, Channel::Position, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform* t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return PunchTransform(t, Channel::Rotation, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return PunchTransform(t, Channel::Scale, punch, duration, vibrato, elasticity);
}

// Counterpart of Shake for a caller's own vec3, with the same rules for accessors and lifetime.
Tween Tweens::Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                    const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    if (!getter || !setter) {
        Log::Error("tween: a punch needs both a getter and a setter; nothing started");
        return {};
    }
    OffsetPathPlugin* plugin = nullptr;
    Tween tween = MakePath(plugin, duration, nullptr);
    if (!plugin) return tween;
    plugin->InitAdd(std::move(getter), std::move(setter));
    plugin->BuildPunch(punch, Swings(vibrato, duration), elasticity);
    return tween;
}

// The sequence starts out empty. Children and callbacks have to be added before it first steps.
Sequence Tweens::NewSequence() {
    TweenManager* m = Manager();
    if (!m) return {};
    return Sequence(m, m->NewSequence());
}

// Returns how many were killed, and 0 without an error when there is no manager, so it can be
// called during shutdown. A sequence holding a tween of this target matches too.
int Tweens::KillTweensOf(const void* target, bool complete) {
    TweenManager* m = ExistingManager();
    return m ? m->KillTweensOf(target, complete) : 0;
}

int Tweens::KillById(const std::string& id, bool complete) {
    TweenManager* m = ExistingManager();
    return m ? m->KillById(id, complete) : 0;
}

int Tweens::KillById(int id, bool complete) {
    TweenManager* m = ExistingManager();
    return m ? m->KillById(id, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* m = ExistingManager();
    return m ? m->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const void* target) {
    const TweenManager* m = ExistingManager();
    return m && m->IsTweening(target);
}

// Goes through Manager() so that the seed has a generator to land in before the first tween
// exists. The seed lives in that manager: a new one begins again from DEFAULT_SEED.
void Tweens::SetRandomSeed(std::uint32_t seed) {
    if (TweenManager* m = Manager()) m->SetRandomSeed(seed);
}

}  // namespace engine
