#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

// Owns and steps every tween of an engine. Tween objects live in reused slots (no allocation
// while stepping), and callers hold generation-checked ids (through Tween handles), so a handle
// to a finished tween is harmless. Tweens step after components' Update, in scaled game time
// unless a tween asks for unscaled time.
class TweenManager final : public EngineService {
public:
    static constexpr std::uint32_t DEFAULT_SEED = 0x7EEDu;

    enum class Placement { Append, Join, Insert };

    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void OnUpdate() override;
    // Moves every playing top-level tween on by its clock's delta.
    void Step(float scaledDelta, float unscaledDelta);

    // A new tween in a fresh or reused slot, playing from the next step. The plugin object of a
    // reused slot is kept when it is of the asked type.
    template <class Plugin>
    Plugin& NewTween(float duration, TweenId& id);
    TweenId NewSequence();

    // Null when the id is stale or the tween was killed.
    TweenCore* Find(TweenId id);
    const TweenCore* Find(TweenId id) const;
    // False once the manager is gone; handles check it before touching the manager.
    std::shared_ptr<const bool> AliveToken() const { return m_alive; }

    // Controls. Tweens inside a sequence are driven by it and ignore these (with a warning).
    // A tween inside a sequence plays while the sequence does and it has not finished.
    bool IsPlaying(TweenId id) const;
    void Play(TweenId id);
    void Pause(TweenId id);
    void Restart(TweenId id, bool includeDelay);
    void Rewind(TweenId id, bool includeDelay);
    void Complete(TweenId id);
    void Kill(TweenId id, bool complete);
    // Starts the tween at the given value and runs back to where the target is now.
    void MakeFrom(TweenId id, bool relative);

    // Building sequences; only before the sequence first steps, with tweens that have not.
    bool AddToSequence(TweenId sequence, TweenId child, Placement placement, float at);
    bool AddCallbackToSequence(TweenId sequence, std::function<void()> callback, Placement placement, float at);
    bool AddIntervalToSequence(TweenId sequence, float seconds, bool prepend);

    // A target matches a tween whose own target is the key, or a sequence holding such a tween.
    int KillTweensOf(const void* target, bool complete);
    int KillById(const std::string& id, bool complete);
    int KillById(int id, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const void* target) const;
    // Live top-level tweens and sequences.
    int ActiveCount() const;

    // Shakes draw from this generator; seeding it makes them repeat exactly.
    void SetRandomSeed(std::uint32_t seed) { m_rng.seed(seed); }
    std::mt19937& Random() { return m_rng; }

    // Time on the whole life of a tween (delay and every loop); infinite when endless.
    static double FullDuration(const TweenCore& t);
    static int EffectiveLoops(const TweenCore& t);

private:
    struct LoopPoint {
        int loop;
        double tau;
    };

    std::uint32_t AcquireSlot();
    void FreeSlot(std::uint32_t slot);
    void Compact();
    TweenCore& Core(std::uint32_t slot) { return m_chunks[slot / CHUNK][slot % CHUNK]; }
    const TweenCore& Core(std::uint32_t slot) const { return m_chunks[slot / CHUNK][slot % CHUNK]; }
    TweenCore* FindTopLevel(TweenId id, const char* action);

    void Advance(std::uint32_t slot, double target, bool fire);
    void MoveBack(std::uint32_t slot, double target, bool fire);
    bool Render(std::uint32_t slot, int loop, double tau, bool fire);
    bool MoveInternal(std::uint32_t slot, double to, bool fire);
    bool BeginPass(std::uint32_t slot);
    LoopPoint PointAt(const TweenCore& t, double position, double full) const;
    float Eased(const TweenCore& t, float x) const;
    double InternalAt(const TweenCore& t, int loop, double tau) const;

    bool Call(std::uint32_t slot, std::function<void()> TweenCore::*callback, std::uint32_t revision);
    bool Still(std::uint32_t slot, std::uint32_t revision) const;
    bool TargetsAlive(const TweenCore& t) const;
    bool Matches(const TweenCore& t, const void* target) const;
    void KillNow(std::uint32_t slot, bool callbacks);
    void KillQuietly(std::uint32_t slot);
    template <class Pred>
    int KillWhere(Pred pred, bool complete);

    // Slots live in fixed blocks: neighbours sit side by side in memory for the step, and a
    // slot never moves, so a callback that makes new tweens cannot pull a slot from under us.
    static constexpr std::uint32_t CHUNK = 256;
    std::vector<std::unique_ptr<TweenCore[]>> m_chunks;
    std::uint32_t m_slotCount = 0;
    std::vector<std::uint32_t> m_active;  // top-level tweens in creation order (plus stale entries)
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_toFree;
    std::shared_ptr<bool> m_alive;
    std::mt19937 m_rng{DEFAULT_SEED};
    bool m_stepping = false;
    bool m_compacting = false;
    int m_callbackDepth = 0;
    bool m_dirty = false;
};

template <class Plugin>
Plugin& TweenManager::NewTween(float duration, TweenId& id) {
    const std::uint32_t slot = AcquireSlot();
    TweenCore& t = Core(slot);
    t.duration = duration > 0.0f ? duration : 0.0f;
    Plugin& plugin = t.InstallPlugin<Plugin>();
    id = {slot, t.generation};
    return plugin;
}

}  // namespace engine
