/*
 * Shows toasts from a pool of reusable items. SetText takes an idle item or makes one, moves the
 * toasts already up into higher slots, resets the item and starts one sequence that fades it in,
 * holds it, fades it out and hands it to Recycle. An item moves between mUnused and mUsed along
 * the way, and both lists are purged of destroyed items before they are relied on.
 */
#include "framework/ui/overlays/TipsMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/res/SimpleResMgr.h"

namespace Vudura {

namespace {

engine::Tween FadeGroup(engine::CanvasGroup* group, float alpha, float duration) {
    engine::Ref<engine::CanvasGroup> target(group);
    return engine::Tweens::To([target] { return target ? target->alpha() : 0.0f; },
                              [target](float a) {
                                  if (target) target->SetAlpha(a);
                              },
                              alpha, duration)
        .SetTarget(group, group ? group->AliveToken() : nullptr);
}

// Works from the current height, so the item must be placed first: from 100 the first rise ends at
// 130.
void Rise(engine::Transform* transform, float by, float duration) {
    engine::Tweens::LocalMoveY(transform, transform->localPosition().y + by, duration);
}

}  // namespace

TipBehaviour* TipsMgr::TakeIdle() {
    while (!mUnused.empty()) {
        TipBehaviour* item = mUnused.front().Get();
        mUnused.pop_front();
        if (item) return item;
    }
    return nullptr;
}

void TipsMgr::SetText(const std::string& text) {
    // Destroyed items must go before the empty check; otherwise a list of dead references would
    // count as stock and TakeIdle would return null.
    std::erase_if(mUnused, [](const engine::Ref<TipBehaviour>& item) { return !item; });
    if (mUnused.empty()) {
        TipBehaviour* made = SimpleResMgr::Ins().Instantiation<TipBehaviour>(TIP_TEMPLATE, Root.Get());
        if (!made) {
            engine::Log::Error("TipsMgr: \"" + TIP_TEMPLATE + "\" has no TipBehaviour; toast \"" + text + "\" dropped");
            return;
        }
        mUnused.emplace_back(made);
    }
    TipBehaviour* item = TakeIdle();

    std::erase_if(mUsed, [](const engine::Ref<TipBehaviour>& used) { return !used; });
    const int n = static_cast<int>(mUsed.size());
    for (int i = 0; i < n; ++i) {
        TipBehaviour* older = mUsed[static_cast<std::size_t>(i)].Get();
        engine::RectTransform* rect = older->rectTransform();
        const float height = rect ? rect->rect().height : 0.0f;
        // The list runs oldest first, so slots count down: with three toasts of height 80 the
        // targets are 365, 285 and 205.
        const int slot = n - 1 - i;
        // Its own rise would pull it back down once the slot move ends; the slot wins.
        engine::Tweens::KillTweensOf(older->transform());
        engine::Tweens::LocalMoveY(older->transform(), slot * height + SLOT_BASE_Y, SLOT_MOVE_SECONDS);
    }
    mUsed.emplace_back(item);

    engine::Transform* transform = item->transform();
    // A reused item may still have tweens from its last run; they must not act on the new toast.
    engine::Tweens::KillTweensOf(transform);
    engine::Tweens::KillTweensOf(item);
    item->gameObject()->SetActive(true);
    transform->SetLocalPosition(glm::vec3(0.0f, START_Y, 0.0f));
    engine::CanvasGroup* group = item->canvasGroup();
    if (group) group->SetAlpha(START_ALPHA);
    if (engine::Text* label = item->text()) {
        label->SetText(text);
        if (engine::RectTransform* rect = item->rectTransform()) {
            rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, label->preferredWidth() + TEXT_PADDING);
            // A toast of two lines (a message and where a file went) gets a strip that holds both.
            rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical,
                                            std::max(LINE_STRIP_HEIGHT, label->preferredHeight() + TEXT_PADDING / 2));
        }
    }

    Rise(transform, FIRST_RISE, FADE_IN_SECONDS);
    engine::Ref<TipBehaviour> ref(item);
    // Runs on a fixed clock: fade-in to 0.2, hold to 1.0, second rise at 1.0, fade-out from 1.1 to
    // 1.5, then the recycle. Without a canvas group, intervals of the same length take the place
    // of the fades, so the item is still recycled at 1.5.
    engine::Sequence life = engine::Tweens::NewSequence();
    if (group) life.Append(FadeGroup(group, 1.0f, FADE_IN_SECONDS));
    else life.AppendInterval(FADE_IN_SECONDS);
    life.AppendInterval(HOLD_SECONDS);
    life.InsertCallback(FADE_IN_SECONDS + HOLD_SECONDS, [ref] {
        if (TipBehaviour* tip = ref.Get()) Rise(tip->transform(), SECOND_RISE, SECOND_RISE_SECONDS);
    });
    const float fadeOutAt = FADE_IN_SECONDS + HOLD_SECONDS + FADE_OUT_DELAY;
    if (group) life.Insert(fadeOutAt, FadeGroup(group, 0.0f, FADE_OUT_SECONDS));
    else life.AppendInterval(FADE_OUT_DELAY + FADE_OUT_SECONDS);
    life.AppendCallback([this, ref] {
        if (TipBehaviour* tip = ref.Get()) Recycle(tip);
    });
    // Having the item as target is what lets KillTweensOf(item) above reach this sequence when the
    // item is reused.
    life.SetTarget(item, item->AliveToken());
}

// Returned items join the back while TakeIdle takes from the front, so the one idle longest is
// used next.
void TipsMgr::Recycle(TipBehaviour* item) {
    std::erase_if(mUsed, [item](const engine::Ref<TipBehaviour>& used) { return used.Get() == item; });
    mUnused.emplace_back(item);
    item->gameObject()->SetActive(false);
}

// Only drops the references; the item objects are not destroyed here.
void TipsMgr::Release() {
    Root = nullptr;
    mUnused.clear();
    mUsed.clear();
}

}  // namespace Vudura
