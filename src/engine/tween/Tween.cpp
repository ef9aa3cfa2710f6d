/*
 * Looks the tween up again on every call, so a handle never keeps a pointer into a slot that may
 * be reused. Manager() checks the manager's token, Core() adds the slot and generation check, and
 * Unstarted() also refuses tweens that have moved or belong to a sequence. Setters then write into
 * the core, while playback controls pass the id to the manager.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Tween::Tween(TweenManager* manager, TweenId id)
    : m_manager(manager), m_managerAlive(manager ? manager->AliveToken() : nullptr), m_id(id) {}

// The token is shared, so it can still be read after the manager is destroyed; it must be tested
// before m_manager is used.
TweenManager* Tween::Manager() const { return (m_manager && m_managerAlive && *m_managerAlive) ? m_manager : nullptr; }

TweenCore* Tween::Core() const {
    TweenManager* m = Manager();
    return m ? m->Find(m_id) : nullptr;
}

TweenCore* Tween::Unstarted(const char* setting) const {
    TweenCore* t = Core();
    if (!t) return nullptr;
    // The sequence added up this tween's delay and loops when it was placed, so changing them now
    // would leave its timeline wrong.
    if (t->parent != TweenId::NONE) {
        Log::Warning(std::string("tween: ") + setting + " ignored on a tween inside a sequence");
        return nullptr;
    }
    // A tween still waiting out its delay has a position above 0 but is not yet started, so both
    // are tested.
    if (t->started || t->position > 0.0) {
        Log::Warning(std::string("tween: ") + setting + " ignored on a tween that has started");
        return nullptr;
    }
    return t;
}

bool Tween::IsActive() const { return Core() != nullptr; }

bool Tween::IsPlaying() const {
    TweenManager* m = Manager();
    return m && m->IsPlaying(m_id);
}

bool Tween::IsComplete() const {
    const TweenCore* t = Core();
    return t && t->complete;
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenCore* t = Core();
    if (!t) return 0.0f;
    const double played = std::max(0.0, t->position - t->delay);
    if (includeLoops || t->duration <= 0.0) return static_cast<float>(played);
    // On completion completedLoops equals the loop count, and the subtraction below would give 0
    // instead of a full loop.
    if (t->complete) return static_cast<float>(t->duration);
    // With a delay of 0.5, loops of 2 s and a position of 5.5, played is 5, two loops are done and
    // the result is 1.
    return static_cast<float>(played - t->duration * t->completedLoops);
}

float Tween::Duration(bool includeLoops) const {
    const TweenCore* t = Core();
    if (!t) return 0.0f;
    if (!includeLoops) return static_cast<float>(t->duration);
    // An endless tween of zero length counts as one loop, so it reports 0 rather than infinity.
    const int loops = TweenManager::EffectiveLoops(*t);
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(t->duration * loops);
}

int Tween::CompletedLoops() const {
    const TweenCore* t = Core();
    return t ? t->completedLoops : 0;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* t = Unstarted("SetDelay")) t->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) { return SetEase(ease, Easing::DefaultParam(ease), 0.0f); }

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (TweenCore* t = Core()) {
        // A stored curve survives a switch to a built-in ease, so Custom can be chosen again later
        // without passing it anew.
        if (ease == Ease::Custom && !t->customEase) {
            Log::Warning("tween: Ease::Custom needs a curve; SetEase(curve) sets one");
            return *this;
        }
        t->ease = ease;
        t->easeParam = overshootOrAmplitude;
        t->easePeriod = period;
    }
    return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
    if (TweenCore* t = Core()) {
        if (!curve) {
            Log::Warning("tween: an empty ease curve was ignored");
            return *this;
        }
        t->customEase = std::move(curve);
        t->ease = Ease::Custom;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* t = Unstarted("SetLoops")) {
        // -5 becomes -1 (endless) and 0 becomes 1.
        t->loops = loops < 0 ? -1 : std::max(1, loops);
        t->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    // Read only for top-level tweens; inside a sequence the parent's clock drives the child.
    if (TweenCore* t = Core()) t->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* t = Core()) t->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (TweenCore* t = Core()) t->stringId = std::move(id);
    return *this;
}

Tween& Tween::SetId(int id) {
    if (TweenCore* t = Core()) {
        t->intId = id;
        // The flag lets 0 serve as a real id, since intId is 0 when unset too.
        t->hasIntId = true;
    }
    return *this;
}

Tween& Tween::SetTarget(const void* key, std::shared_ptr<const bool> alive) {
    if (TweenCore* t = Core()) {
        t->target = key;
        t->targetAlive = std::move(alive);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* t = Unstarted("SetRelative")) {
        // The sequence test comes first because a sequence may have no plugin to call.
        if (t->isSequence || !t->plugin->SetRelative(relative))
            Log::Warning("tween: SetRelative ignored on a tween without an end value");
    }
    return *this;
}

Tween& Tween::From(bool relative) {
    // A core was found, so Manager() cannot be null here.
    if (Unstarted("From")) Manager()->MakeFrom(m_id, relative);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenCore* t = Core()) {
        t->onStart = std::move(callback);
        t->hasCallbacks = true;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenCore* t = Core()) {
        t->onUpdate = std::move(callback);
        // Advance tests this flag before it looks at onUpdate, so without it the callback would
        // not run.
        t->hasCallbacks = true;
    }
    return *this;
}

// Setting this makes a step pass each loop boundary in turn instead of going straight to the
// landing point.
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenCore* t = Core()) {
        t->onStepComplete = std::move(callback);
        t->hasCallbacks = true;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* t = Core()) {
        t->onComplete = std::move(callback);
        t->hasCallbacks = true;
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenCore* t = Core()) {
        t->onKill = std::move(callback);
        t->hasCallbacks = true;
    }
    return *this;
}

void Tween::Play() {
    if (TweenManager* m = Manager()) m->Play(m_id);
}

void Tween::Pause() {
    if (TweenManager* m = Manager()) m->Pause(m_id);
}

// Without the delay, the tween goes back to the point where the delay ends.
void Tween::Restart(bool includeDelay) {
    if (TweenManager* m = Manager()) m->Restart(m_id, includeDelay);
}

void Tween::Rewind(bool includeDelay) {
    if (TweenManager* m = Manager()) m->Rewind(m_id, includeDelay);
}

void Tween::Complete() {
    if (TweenManager* m = Manager()) m->Complete(m_id);
}

// With `complete`, the jump to the end comes first; if auto-kill then ends the tween, it is not
// killed twice and onKill runs once.
void Tween::Kill(bool complete) {
    if (TweenManager* m = Manager()) m->Kill(m_id, complete);
}

}  // namespace engine
