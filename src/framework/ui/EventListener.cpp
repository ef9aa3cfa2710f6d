/*
 * Routes each pointer handler into one of two Fire overloads, each taking an object callback and a
 * plain one. The drag handlers use the overload that also passes the pointer data on; the others
 * drop it.
 */
#include "framework/ui/EventListener.h"

namespace Vudura {

void EventListener::Fire(const ObjectCallback& withObject, const VoidCallback& plain) {
    // Copies: a callback may replace itself or the other one.
    if (ObjectCallback call = withObject) call(gameObject());
    // Read from the member only now, so a plain callback that the first callback sets or clears
    // already counts for this same event.
    if (VoidCallback call = plain) call();
}

void EventListener::Fire(const DragCallback& withData, const VoidCallback& plain, engine::PointerEventData& data) {
    // Copied before the call for the same reason as in the other overload.
    if (DragCallback call = withData) call(gameObject(), data);
    if (VoidCallback call = plain) call();
}

void EventListener::OnPointerClick(engine::PointerEventData&) { Fire(OnClickEvent, OnVoidClickEvent); }
void EventListener::OnPointerEnter(engine::PointerEventData&) { Fire(OnEnterEvent, OnVoidEnterEvent); }
void EventListener::OnPointerExit(engine::PointerEventData&) { Fire(OnExitEvent, OnVoidExitEvent); }
void EventListener::OnPointerDown(engine::PointerEventData&) { Fire(OnDownEvent, OnVoidDownEvent); }
void EventListener::OnPointerUp(engine::PointerEventData&) { Fire(OnUpEvent, OnVoidUpEvent); }
void EventListener::OnPointerMove(engine::PointerEventData&) { Fire(OnMoveEvent, OnVoidMoveEvent); }
void EventListener::OnBeginDrag(engine::PointerEventData& data) { Fire(OnBeginEvent, OnVoidBeginDragEvent, data); }
void EventListener::OnDrag(engine::PointerEventData& data) { Fire(OnDragEvent, OnVoidDragEvent, data); }
void EventListener::OnEndDrag(engine::PointerEventData& data) { Fire(OnEndDragEvent, OnVoidEndDragEvent, data); }

}  // namespace Vudura
