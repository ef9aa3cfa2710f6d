/*
 * Builds a sequence's timeline by passing each call to the manager, which places items using the
 * length and last start it keeps. Call order therefore matters: Append starts at the current
 * length, and Join reuses the last start. Once the manager is gone, a call changes nothing but
 * still returns the handle.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace engine {

Sequence& Sequence::Append(const Tween& tween) {
    if (TweenManager* m = Manager()) m->AddToSequence(m_id, tween.Id(), TweenManager::Placement::Append, 0.0f);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenManager* m = Manager()) m->AddToSequence(m_id, tween.Id(), TweenManager::Placement::Join, 0.0f);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    if (TweenManager* m = Manager()) m->AddToSequence(m_id, tween.Id(), TweenManager::Placement::Insert, seconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenManager* m = Manager()) m->AddIntervalToSequence(m_id, seconds, false);
    return *this;
}

// With a 1 s tween at 0, prepending 0.5 moves it to 0.5 and the length to 1.5.
Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenManager* m = Manager()) m->AddIntervalToSequence(m_id, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenManager* m = Manager())
        m->AddCallbackToSequence(m_id, std::move(callback), TweenManager::Placement::Append, 0.0f);
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (TweenManager* m = Manager())
        m->AddCallbackToSequence(m_id, std::move(callback), TweenManager::Placement::Insert, seconds);
    return *this;
}

}  // namespace engine
