#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr std::uint32_t NONE = TweenId::NONE;

bool OwnTargetAlive(const TweenCore& t) { return !t.targetAlive || *t.targetAlive; }

// A step is bound by memory, not arithmetic: each tween touches its slot (timing and plugin)
// and its target's liveness flag, which lives elsewhere. Asking for them a few tweens ahead
// lets those loads overlap instead of queueing.
inline void Prefetch(const void* p) {
#if defined(__GNUC__)
    if (p) __builtin_prefetch(p);
#else
    (void)p;
#endif
}
constexpr size_t SLOT_LOOKAHEAD = 8;

// While any callback runs no slot is freed: it may be reading the slot it was stored in.
struct CallbackScope {
    explicit CallbackScope(int& counter) : depth(counter) { ++depth; }
    ~CallbackScope() { --depth; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
    int& depth;
};
constexpr size_t DATA_LOOKAHEAD = 4;

// Runs a stored callback that may replace itself (or drop its tween) while it runs: it is moved
// out for the call, so its own captures stay alive, and put back unless a new one took its place.
// Moving, not copying, keeps a per-frame OnUpdate free of allocation.
void RunKept(std::function<void()>& slot) {
    struct PutBack {
        std::function<void()>& slot;
        std::function<void()> run;
        ~PutBack() {
            if (!slot) slot = std::move(run);
        }
    } keep{slot, std::move(slot)};
    slot = nullptr;
    keep.run();
}

}  // namespace

TweenManager::TweenManager() : m_alive(std::make_shared<bool>(true)) {}

TweenManager::~TweenManager() {
    // Captured objects die with the slots below; any handle they hold must already see us gone.
    *m_alive = false;
}

// ---- storage --------------------------------------------------------------------------------

std::uint32_t TweenManager::AcquireSlot() {
    std::uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = m_slotCount++;
        if (slot / CHUNK >= m_chunks.size()) m_chunks.push_back(std::make_unique<TweenCore[]>(CHUNK));
    }
    TweenCore& t = Core(slot);
    t.parent = NONE;
    t.inUse = true;
    t.killed = false;
    t.isSequence = false;
    t.duration = 0.0;
    t.delay = 0.0;
    t.loops = 1;
    t.loopType = LoopType::Restart;
    t.ease = Ease::OutQuad;
    t.easeParam = Easing::DEFAULT_OVERSHOOT;
    t.easePeriod = 0.0f;
    t.ignoreTimeScale = false;
    t.autoKill = true;
    t.hasIntId = false;
    t.intId = 0;
    t.target = nullptr;
    t.position = 0.0;
    t.completedLoops = 0;
    t.playing = true;
    t.started = false;
    t.complete = false;
    t.lastStart = 0.0;
    t.internal = 0.0;
    t.fresh = true;
    // Normally dropped when the slot was freed; a callback that outlived its slot must not
    // fire for the next tween.
    t.onStart = t.onUpdate = t.onStepComplete = t.onComplete = t.onKill = nullptr;
    t.hasCallbacks = false;
    t.items.clear();
    m_active.push_back(slot);
    return slot;
}

void TweenManager::FreeSlot(std::uint32_t slot) {
    TweenCore& t = Core(slot);
    for (const TweenCore::Item& item : t.items)
        if (item.child != NONE) FreeSlot(item.child);
    // Dropping the callbacks may run destructors of what they captured; the slot is not on the
    // free list yet, so nothing can reuse it meanwhile.
    t.onStart = nullptr;
    t.onUpdate = nullptr;
    t.onStepComplete = nullptr;
    t.onComplete = nullptr;
    t.onKill = nullptr;
    t.customEase = nullptr;
    if (t.plugin) t.plugin->Release();
    t.items.clear();
    t.stringId.clear();
    t.targetAlive.reset();
    t.inUse = false;
    ++t.generation;
    m_free.push_back(slot);
}

void TweenManager::Compact() {
    if (!m_dirty || m_stepping || m_compacting || m_callbackDepth > 0) return;
    m_compacting = true;
    m_dirty = false;
    m_toFree.clear();
    size_t keep = 0;
    for (size_t i = 0; i < m_active.size(); ++i) {
        const std::uint32_t slot = m_active[i];
        const TweenCore& t = Core(slot);
        if (t.parent != NONE) continue;  // driven by its sequence from now on
        if (t.killed) {
            m_toFree.push_back(slot);
            continue;
        }
        m_active[keep++] = slot;
    }
    m_active.resize(keep);
    for (size_t i = 0; i < m_toFree.size(); ++i) FreeSlot(m_toFree[i]);
    m_compacting = false;
}

TweenCore* TweenManager::Find(TweenId id) {
    if (id.slot >= m_slotCount) return nullptr;
    TweenCore& t = Core(id.slot);
    return (t.inUse && !t.killed && t.generation == id.generation) ? &t : nullptr;
}

const TweenCore* TweenManager::Find(TweenId id) const {
    if (id.slot >= m_slotCount) return nullptr;
    const TweenCore& t = Core(id.slot);
    return (t.inUse && !t.killed && t.generation == id.generation) ? &t : nullptr;
}

TweenCore* TweenManager::FindTopLevel(TweenId id, const char* action) {
    TweenCore* t = Find(id);
    if (t && t->parent != NONE) {
        Log::Warning(std::string("tween: ") + action + " ignored on a tween inside a sequence; control the sequence");
        return nullptr;
    }
    return t;
}

TweenId TweenManager::NewSequence() {
    const std::uint32_t slot = AcquireSlot();
    TweenCore& t = Core(slot);
    t.isSequence = true;
    // A sequence's children carry their own curves; easing the whole is an explicit choice.
    t.ease = Ease::Linear;
    return {slot, t.generation};
}

// ---- timing ---------------------------------------------------------------------------------

int TweenManager::EffectiveLoops(const TweenCore& t) {
    if (t.loops == 0) return 1;
    // An endless loop of nothing would never let a step end.
    if (t.loops < 0 && t.duration <= 0.0) return 1;
    return t.loops;
}

double TweenManager::FullDuration(const TweenCore& t) {
    const int loops = EffectiveLoops(t);
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return t.delay + t.duration * loops;
}

TweenManager::LoopPoint TweenManager::PointAt(const TweenCore& t, double position, double full) const {
    const int loops = EffectiveLoops(t);
    const double d = t.duration;
    if (loops > 0 && position >= full) return {loops - 1, d};
    if (position <= t.delay || d <= 0.0) return {0, 0.0};
    const double local = position - t.delay;
    if (loops == 1) return {0, std::min(local, d)};
    // Most steps land in the loop the tween is already in: no division needed.
    const double tauInLoop = local - d * t.completedLoops;
    if (tauInLoop >= 0.0 && tauInLoop < d) return {t.completedLoops, tauInLoop};
    // local is positive, so truncation is the floor (and spares a library call).
    const double whole = static_cast<double>(static_cast<std::int64_t>(local / d));
    if (loops > 0 && whole >= loops) return {loops - 1, d};
    const double tau = std::clamp(local - whole * d, 0.0, d);
    return {static_cast<int>(whole), tau};
}

float TweenManager::Eased(const TweenCore& t, float x) const {
    if (t.ease == Ease::Custom) return t.customEase ? t.customEase(x) : x;
    return Easing::Evaluate(t.ease, x, t.easeParam, t.easePeriod);
}

double TweenManager::InternalAt(const TweenCore& t, int loop, double tau) const {
    const double d = t.duration;
    if (d <= 0.0) return 0.0;
    const bool backwards = t.loopType == LoopType::Yoyo && loop % 2 == 1;
    // Uneased timelines (the usual case) stay in double, so a child placed at a time is met
    // exactly at that time.
    if (t.ease == Ease::Linear) return backwards ? d - tau : tau;
    float x = static_cast<float>(tau / d);
    if (backwards) x = 1.0f - x;
    return std::clamp(static_cast<double>(Eased(t, x)) * d, 0.0, d);
}

void TweenManager::OnUpdate() { Step(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
    if (m_stepping) return;
    m_stepping = true;
    // Tweens made during the walk start stepping next frame.
    const size_t count = m_active.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + SLOT_LOOKAHEAD < count) {
            // Timing and plugin: the first four lines of the slot.
            const char* ahead = reinterpret_cast<const char*>(&Core(m_active[i + SLOT_LOOKAHEAD]));
            for (int line = 0; line < 4; ++line) Prefetch(ahead + 64 * line);
        }
        if (i + DATA_LOOKAHEAD < count) {
            const TweenCore& ahead = Core(m_active[i + DATA_LOOKAHEAD]);
            Prefetch(ahead.targetAlive.get());
        }
        const std::uint32_t slot = m_active[i];
        TweenCore& t = Core(slot);
        if (!t.inUse || t.killed || t.parent != NONE) continue;
        // Paused ones too: a tween whose target is gone has nothing left to wait for.
        if (!OwnTargetAlive(t) || (t.isSequence && !TargetsAlive(t))) {
            KillQuietly(slot);
            continue;
        }
        if (!t.playing) continue;
        const float dt = t.ignoreTimeScale ? unscaledDelta : scaledDelta;
        if (dt <= 0.0f) continue;
        try {
            Advance(slot, t.position + dt, true);
        } catch (const std::exception& e) {
            // A throwing setter or callback would throw again every frame: stop that tween.
            Log::Error(std::string("tween stopped: a setter or callback failed: ") + e.what());
            KillQuietly(slot);
        }
    }
    m_stepping = false;
    Compact();
}

void TweenManager::Advance(std::uint32_t slot, double target, bool fire) {
    TweenCore& t = Core(slot);
    if (t.killed) return;
    const double full = FullDuration(t);
    target = std::clamp(target, 0.0, full);
    const double old = t.position;
    if (target < old) {
        MoveBack(slot, target, fire);
        return;
    }
    if (t.complete) return;
    if (target == old && (t.started || target < t.delay)) return;
    const std::uint32_t rev = ++t.revision;
    t.position = target;
    if (target < t.delay) return;
    if (!t.started) {
        t.started = true;
        if (fire && !Call(slot, &TweenCore::onStart, rev)) return;
        if (!TargetsAlive(t)) {
            KillQuietly(slot);
            return;
        }
        // Start values are read now, not when the tween was made: a tween appended to a
        // sequence begins where the one before it left the target.
        if (!t.isSequence) t.plugin->Startup();
    }
    const LoopPoint to = PointAt(t, target, full);
    const int first = t.completedLoops;
    if (!t.isSequence && !(fire && t.hasCallbacks && t.onStepComplete)) {
        // Nothing watches the loops go by: only the landing point matters.
        t.completedLoops = to.loop;
        if (!Render(slot, to.loop, to.tau, fire)) return;
    } else {
        // Every loop boundary crossed in this step is passed in order, so callbacks fire once
        // per loop even when one frame spans several.
        for (int loop = first;; ++loop) {
            const bool last = loop >= to.loop;
            if (loop > first && t.isSequence && !BeginPass(slot)) return;
            if (!Render(slot, loop, last ? to.tau : t.duration, fire)) return;
            if (last) break;
            t.completedLoops = loop + 1;
            if (fire && !Call(slot, &TweenCore::onStepComplete, rev)) return;
        }
    }
    if (!Still(slot, rev)) return;
    if (fire && t.hasCallbacks && !Call(slot, &TweenCore::onUpdate, rev)) return;
    if (target < full) return;
    t.completedLoops = EffectiveLoops(t);
    t.complete = true;
    t.playing = false;
    if (fire && !Call(slot, &TweenCore::onStepComplete, rev)) return;
    if (fire && !Call(slot, &TweenCore::onComplete, rev)) return;
    if (t.parent == NONE && t.autoKill) KillNow(slot, true);
}

void TweenManager::MoveBack(std::uint32_t slot, double target, bool fire) {
    TweenCore& t = Core(slot);
    const std::uint32_t rev = ++t.revision;
    t.position = target;
    t.complete = false;
    if (!t.started) {
        t.completedLoops = 0;
        return;
    }
    const LoopPoint p = PointAt(t, target, FullDuration(t));
    t.completedLoops = p.loop;
    if (!Render(slot, p.loop, p.tau, fire)) return;
    if (t.isSequence && target <= t.delay && Still(slot, rev)) t.fresh = true;
}

bool TweenManager::Render(std::uint32_t slot, int loop, double tau, bool fire) {
    TweenCore& t = Core(slot);
    if (t.isSequence) return MoveInternal(slot, InternalAt(t, loop, tau), fire);
    if (!OwnTargetAlive(t)) {
        KillQuietly(slot);
        return false;
    }
    float x = t.duration > 0.0 ? static_cast<float>(tau) / static_cast<float>(t.duration) : 1.0f;
    if (t.loopType == LoopType::Yoyo && loop % 2 == 1) x = 1.0f - x;
    float progress = Eased(t, x);
    if (t.loopType == LoopType::Incremental) progress += static_cast<float>(loop);
    t.plugin->Apply(progress);
    return !t.killed;
}

bool TweenManager::MoveInternal(std::uint32_t slot, double to, bool fire) {
    TweenCore& s = Core(slot);
    const std::uint32_t rev = s.revision;
    const double from = s.internal;
    // At the start of a pass a callback placed at time 0 is still due; after a yoyo turn it
    // was already met on the way back.
    const bool inclusive = s.fresh;
    s.fresh = false;
    s.internal = to;
    // Items are fixed once a sequence plays, so indexing them stays valid through callbacks.
    if (to >= from) {
        for (size_t i = 0; i < s.items.size(); ++i) {
            const TweenCore::Item& item = s.items[i];
            if (item.at > to) break;
            if (item.child == NONE) {
                const bool due = item.at > from || (inclusive && item.at >= from);
                if (fire && due && item.callback) {
                    const CallbackScope scope(m_callbackDepth);
                    RunKept(s.items[i].callback);
                    if (!Still(slot, rev)) return false;
                }
                continue;
            }
            const TweenCore& child = Core(item.child);
            const double childFull = FullDuration(child);
            // Compared as the sequence's length was summed, so the last tween always completes.
            const double childTarget = to >= item.at + childFull ? childFull : to - item.at;
            Advance(item.child, childTarget, fire);
            if (!Still(slot, rev)) return false;
        }
    } else {
        for (size_t i = s.items.size(); i-- > 0;) {
            const TweenCore::Item& item = s.items[i];
            if (item.child == NONE) {
                if (fire && item.at >= to && item.at < from && item.callback) {
                    const CallbackScope scope(m_callbackDepth);
                    RunKept(s.items[i].callback);
                    if (!Still(slot, rev)) return false;
                }
                continue;
            }
            const TweenCore& child = Core(item.child);
            const double childTarget = std::clamp(to - item.at, 0.0, FullDuration(child));
            if (childTarget < child.position) {
                Advance(item.child, childTarget, fire);
                if (!Still(slot, rev)) return false;
            }
        }
    }
    return true;
}

bool TweenManager::BeginPass(std::uint32_t slot) {
    TweenCore& s = Core(slot);
    // A yoyo pass turns round where the last one ended; anything else plays from the top, with
    // every child back at its start (latest first, so the earliest start value wins).
    if (s.loopType == LoopType::Yoyo) return true;
    const std::uint32_t rev = s.revision;
    if (!MoveInternal(slot, 0.0, false)) return false;
    s.fresh = true;
    return Still(slot, rev);
}

// ---- callbacks and liveness -----------------------------------------------------------------

bool TweenManager::Still(std::uint32_t slot, std::uint32_t revision) const {
    const TweenCore& t = Core(slot);
    return t.inUse && !t.killed && t.revision == revision;
}

bool TweenManager::Call(std::uint32_t slot, std::function<void()> TweenCore::*callback, std::uint32_t revision) {
    TweenCore& t = Core(slot);
    if (t.*callback) {
        if (!TargetsAlive(t)) {
            KillQuietly(slot);
            return false;
        }
        const CallbackScope scope(m_callbackDepth);
        RunKept(t.*callback);
    }
    return Still(slot, revision);
}

bool TweenManager::TargetsAlive(const TweenCore& t) const {
    if (!OwnTargetAlive(t)) return false;
    if (t.isSequence)
        for (const TweenCore::Item& item : t.items)
            if (item.child != NONE && !TargetsAlive(Core(item.child))) return false;
    return true;
}

bool TweenManager::Matches(const TweenCore& t, const void* target) const {
    if (t.target == target) return true;
    if (t.isSequence)
        for (const TweenCore::Item& item : t.items)
            if (item.child != NONE && Matches(Core(item.child), target)) return true;
    return false;
}

void TweenManager::KillNow(std::uint32_t slot, bool callbacks) {
    TweenCore& t = Core(slot);
    if (!t.inUse || t.killed) return;
    t.killed = true;
    t.playing = false;
    ++t.revision;
    m_dirty = true;
    if (t.isSequence)
        for (size_t i = 0; i < t.items.size(); ++i)
            if (t.items[i].child != NONE) KillNow(t.items[i].child, callbacks);
    if (callbacks && t.onKill && OwnTargetAlive(t)) {
        std::function<void()> run = std::move(t.onKill);
        t.onKill = nullptr;
        const CallbackScope scope(m_callbackDepth);
        run();
    }
}

void TweenManager::KillQuietly(std::uint32_t slot) {
    // What is gone takes its whole sequence with it: the rest of it was written for that target.
    while (Core(slot).parent != NONE) slot = Core(slot).parent;
    KillNow(slot, false);
}

// ---- controls -------------------------------------------------------------------------------

bool TweenManager::IsPlaying(TweenId id) const {
    const TweenCore* t = Find(id);
    if (!t || t->complete) return false;
    while (t->parent != NONE) {
        t = &Core(t->parent);
        if (t->complete) return false;
    }
    return t->playing;
}

void TweenManager::Play(TweenId id) {
    if (TweenCore* t = FindTopLevel(id, "Play")) t->playing = !t->complete;
}

void TweenManager::Pause(TweenId id) {
    if (TweenCore* t = FindTopLevel(id, "Pause")) t->playing = false;
}

void TweenManager::Rewind(TweenId id, bool includeDelay) {
    TweenCore* t = FindTopLevel(id, "Rewind");
    if (!t) return;
    const double target = includeDelay ? 0.0 : t->delay;
    if (target < t->position)
        MoveBack(id.slot, target, false);
    else if (!t->started)
        t->position = target;
    if (TweenCore* again = Find(id)) {
        again->playing = false;
        again->complete = false;
    }
}

void TweenManager::Restart(TweenId id, bool includeDelay) {
    if (!FindTopLevel(id, "Restart")) return;
    Rewind(id, includeDelay);
    if (TweenCore* t = Find(id)) t->playing = true;
}

void TweenManager::Complete(TweenId id) {
    TweenCore* t = FindTopLevel(id, "Complete");
    if (!t || EffectiveLoops(*t) < 0) return;  // an endless tween has no end to jump to
    Advance(id.slot, FullDuration(*t), true);
}

void TweenManager::Kill(TweenId id, bool complete) {
    if (!FindTopLevel(id, "Kill")) return;
    if (complete) Complete(id);
    if (Find(id)) KillNow(id.slot, true);
}

void TweenManager::MakeFrom(TweenId id, bool relative) {
    TweenCore* t = Find(id);
    if (!t) return;
    if (t->isSequence) {
        Log::Warning("tween: a sequence cannot start from a value");
        return;
    }
    if (t->started || t->position > 0.0) {
        Log::Warning("tween: From needs a tween that has not started");
        return;
    }
    if (!OwnTargetAlive(*t)) return;
    if (!t->plugin->MakeFrom(relative)) Log::Warning("tween: this tween cannot start from a value");
}

// ---- sequences ------------------------------------------------------------------------------

namespace {

bool Buildable(const TweenCore* s) {
    if (!s || !s->isSequence) {
        Log::Warning("tween: not a live sequence; nothing added");
        return false;
    }
    if (s->parent != NONE) {
        Log::Warning("tween: a sequence inside another cannot change; nothing added");
        return false;
    }
    if (s->started || s->position > 0.0) {
        Log::Warning("tween: a sequence cannot change once it has started; nothing added");
        return false;
    }
    return true;
}

void InsertItem(TweenCore& s, TweenCore::Item item) {
    auto at = std::upper_bound(s.items.begin(), s.items.end(), item.at,
                               [](double when, const TweenCore::Item& other) { return when < other.at; });
    s.items.insert(at, std::move(item));
}

}  // namespace

bool TweenManager::AddToSequence(TweenId sequence, TweenId child, Placement placement, float at) {
    TweenCore* s = Find(sequence);
    if (!Buildable(s)) return false;
    TweenCore* c = Find(child);
    if (!c) {
        Log::Warning("tween: the tween to add is not alive; nothing added");
        return false;
    }
    if (child == sequence) {
        Log::Warning("tween: a sequence cannot hold itself; nothing added");
        return false;
    }
    if (c->parent != NONE) {
        Log::Warning("tween: the tween already belongs to a sequence; nothing added");
        return false;
    }
    if (c->started || c->position > 0.0) {
        Log::Warning("tween: the tween has already started; nothing added");
        return false;
    }
    if (c->loops < 0) {
        Log::Warning("tween: endless loops inside a sequence play once");
        c->loops = 1;
    }
    double when = 0.0;
    switch (placement) {
        case Placement::Append: when = s->duration; break;
        case Placement::Join: when = s->lastStart; break;
        case Placement::Insert: when = std::max(0.0, static_cast<double>(at)); break;
    }
    c->parent = sequence.slot;
    c->playing = true;
    m_dirty = true;
    InsertItem(*s, {when, child.slot, {}});
    s->duration = std::max(s->duration, when + FullDuration(*c));
    s->lastStart = when;
    return true;
}

bool TweenManager::AddCallbackToSequence(TweenId sequence, std::function<void()> callback, Placement placement,
                                         float at) {
    TweenCore* s = Find(sequence);
    if (!Buildable(s)) return false;
    double when = 0.0;
    switch (placement) {
        case Placement::Append: when = s->duration; break;
        case Placement::Join: when = s->lastStart; break;
        case Placement::Insert: when = std::max(0.0, static_cast<double>(at)); break;
    }
    InsertItem(*s, {when, NONE, std::move(callback)});
    s->duration = std::max(s->duration, when);
    if (placement == Placement::Append) s->lastStart = when;
    return true;
}

bool TweenManager::AddIntervalToSequence(TweenId sequence, float seconds, bool prepend) {
    TweenCore* s = Find(sequence);
    if (!Buildable(s)) return false;
    const double gap = std::max(0.0, static_cast<double>(seconds));
    if (prepend) {
        for (TweenCore::Item& item : s->items) item.at += gap;
        s->lastStart += gap;
    } else {
        s->lastStart = s->duration;
    }
    s->duration += gap;
    return true;
}

// ---- by target and id -----------------------------------------------------------------------

template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
    int killed = 0;
    // Completing runs callbacks that may start tweens; those are new and not asked about.
    const size_t count = m_active.size();
    for (size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = m_active[i];
        const TweenCore& t = Core(slot);
        if (!t.inUse || t.killed || t.parent != NONE || !pred(t)) continue;
        ++killed;
        Kill({slot, t.generation}, complete);
    }
    return killed;
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
    if (!target) return 0;
    return KillWhere([this, target](const TweenCore& t) { return Matches(t, target); }, complete);
}

int TweenManager::KillById(const std::string& id, bool complete) {
    return KillWhere([&id](const TweenCore& t) { return !t.stringId.empty() && t.stringId == id; }, complete);
}

int TweenManager::KillById(int id, bool complete) {
    return KillWhere([id](const TweenCore& t) { return t.hasIntId && t.intId == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const TweenCore&) { return true; }, complete);
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (const std::uint32_t slot : m_active) {
        const TweenCore& t = Core(slot);
        if (t.inUse && !t.killed && t.parent == NONE && Matches(t, target)) return true;
    }
    return false;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const std::uint32_t slot : m_active) {
        const TweenCore& t = Core(slot);
        if (t.inUse && !t.killed && t.parent == NONE) ++n;
    }
    return n;
}

}  // namespace engine
