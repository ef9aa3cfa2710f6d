#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "framework/messaging/Singleton.h"
#include "framework/ui/overlays/TipBehaviour.h"

namespace Vudura {

// The stack of short floating messages. Each toast fades in at height 100 and rises 30, holds,
// then rises 60 more while it fades out, about 1.5 s in all; toasts already up move out of its
// way to the slots above it (slot s at s x item height + 205, the newest of them lowest).
// Items are reused: a toast that has faded out waits, hidden, for the next one.
class TipsMgr : public Singleton<TipsMgr> {
public:
    static inline const std::string TIP_TEMPLATE = "Prefabs/tip";
    static constexpr float START_Y = 100.0f;
    static constexpr float SLOT_BASE_Y = 205.0f;
    static constexpr float SLOT_MOVE_SECONDS = 0.1f;
    static constexpr float START_ALPHA = 0.3f;
    static constexpr float FADE_IN_SECONDS = 0.2f;
    static constexpr float FIRST_RISE = 30.0f;
    static constexpr float HOLD_SECONDS = 0.8f;
    static constexpr float SECOND_RISE = 60.0f;
    static constexpr float SECOND_RISE_SECONDS = 0.3f;
    static constexpr float FADE_OUT_DELAY = 0.1f;
    static constexpr float FADE_OUT_SECONDS = 0.4f;
    static constexpr float TEXT_PADDING = 50.0f;
    // The strip of a one-line toast, as the template has it.
    static constexpr float LINE_STRIP_HEIGHT = 80.0f;

    // Where new items are made (the toast view's root).
    engine::Ref<engine::GameObject> Root;

    void SetText(const std::string& text);
    // Forgets the root and every item.
    void Release();

    int IdleCount() const { return static_cast<int>(mUnused.size()); }
    const std::vector<engine::Ref<TipBehaviour>>& Showing() const { return mUsed; }

private:
    TipBehaviour* TakeIdle();
    void Recycle(TipBehaviour* item);

    std::deque<engine::Ref<TipBehaviour>> mUnused;
    std::vector<engine::Ref<TipBehaviour>> mUsed;
};

}  // namespace Vudura
