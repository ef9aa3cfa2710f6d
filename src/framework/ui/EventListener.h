#pragma once

#include <functional>
#include <type_traits>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace Vudura {

// Turns the pointer events of its object into plain callbacks, so a view wires a control in one
// line:  EventListener::Get(btn)->OnVoidClickEvent = [this] { Close(); };
// Each event has a callback taking the object (the drag events also get the pointer data) and
// one taking nothing; the first runs first, each only when set.
class EventListener : public engine::Component,
                      public engine::IPointerClickHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerMoveHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    using ObjectCallback = std::function<void(engine::GameObject*)>;
    using DragCallback = std::function<void(engine::GameObject*, engine::PointerEventData&)>;
    using VoidCallback = std::function<void()>;

    // The object's listener, added when it has none.
    static EventListener* Get(engine::GameObject* object) { return Get<EventListener>(object); }
    template <class T>
        requires std::is_base_of_v<EventListener, T>
    static T* Get(engine::GameObject* object) {
        if (!object) return nullptr;
        if (T* listener = object->GetComponent<T>()) return listener;
        return object->AddComponent<T>();
    }

    ObjectCallback OnClickEvent, OnEnterEvent, OnExitEvent, OnDownEvent, OnUpEvent, OnMoveEvent;
    DragCallback OnBeginEvent, OnDragEvent, OnEndDragEvent;
    VoidCallback OnVoidClickEvent, OnVoidEnterEvent, OnVoidExitEvent, OnVoidDownEvent, OnVoidUpEvent,
        OnVoidMoveEvent, OnVoidBeginDragEvent, OnVoidDragEvent, OnVoidEndDragEvent;

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerMove(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    std::string TypeName() const override { return "EventListener"; }

protected:
    bool WantsUpdate() const override { return false; }

private:
    void Fire(const ObjectCallback& withObject, const VoidCallback& plain);
    void Fire(const DragCallback& withData, const VoidCallback& plain, engine::PointerEventData& data);
};

}  // namespace Vudura
