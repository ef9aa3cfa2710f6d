#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/tween/Easing.h"
#include "engine/tween/TweenPlugin.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

// One tween or sequence as its manager stores it. Slots are reused: everything here is reset
// when a slot is handed out again, and the generation tells old handles apart. What a step
// reads comes first: the timing in the first two cache lines, then the plugin in the next two
// (kept in place, not on the heap); callbacks, ids and a sequence's timeline are only touched
// when used. So stepping thousands of tweens streams little memory, in order.
struct alignas(64) TweenCore {
    static constexpr std::size_t PLUGIN_STORAGE = 192;

    // A tween or a callback placed on a sequence's timeline.
    struct Item {
        double at = 0.0;
        std::uint32_t child = TweenId::NONE;  // NONE for a callback
        std::function<void()> callback;
    };

    // ---- read every step ----
    // `position` runs over the whole life: delay, then every loop. Times are doubles so a
    // sequence's length and the places on its timeline, summed the same way, compare exactly.
    double position = 0.0;
    double duration = 0.0;  // one loop; for a sequence, the length of its timeline
    double delay = 0.0;
    TweenPlugin* plugin = nullptr;            // tweens only: in pluginStorage, or heapPlugin
    std::shared_ptr<const bool> targetAlive;  // empty: nothing to watch
    const void* target = nullptr;             // the key KillTweensOf finds it by
    float easeParam = Easing::DEFAULT_OVERSHOOT;
    float easePeriod = 0.0f;
    int loops = 1;  // -1: endless
    int completedLoops = 0;
    std::uint32_t revision = 0;  // bumped by every move, so a callback that moved it is noticed
    std::uint32_t parent = TweenId::NONE;  // the sequence that owns and drives this tween
    std::uint32_t generation = 0;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool inUse = false;
    bool killed = false;
    bool isSequence = false;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool hasCallbacks = false;  // any of the callbacks below was ever set
    bool fresh = true;          // sequences: at the start of a pass, callbacks at time 0 still due

    alignas(64) unsigned char pluginStorage[PLUGIN_STORAGE];
    std::unique_ptr<TweenPlugin> heapPlugin;  // a plugin too big for the storage

    // ---- read when used ----
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    EaseCurve customEase;
    std::string stringId;
    int intId = 0;
    bool hasIntId = false;

    // Sequences only: the timeline, kept in order of start time.
    std::vector<Item> items;
    double lastStart = 0.0;  // where Join places the next tween
    double internal = 0.0;   // timeline time the children were last moved to

    TweenCore() = default;
    ~TweenCore() { DropPlugin(); }
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // The slot's plugin as a P: the one already there when it is one (a recycled slot), else a
    // new one.
    template <class P>
    P& InstallPlugin() {
        if (plugin) {
            const TweenPlugin& kept = *plugin;
            if (typeid(kept) == typeid(P)) return static_cast<P&>(*plugin);
        }
        DropPlugin();
        if constexpr (sizeof(P) <= PLUGIN_STORAGE && alignof(P) <= 64) {
            plugin = new (pluginStorage) P();
        } else {
            heapPlugin = std::make_unique<P>();
            plugin = heapPlugin.get();
        }
        return static_cast<P&>(*plugin);
    }

    void DropPlugin() {
        if (!plugin) return;
        if (heapPlugin)
            heapPlugin.reset();
        else
            plugin->~TweenPlugin();
        plugin = nullptr;
    }
};

}  // namespace engine
