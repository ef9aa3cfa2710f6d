/*
 * Builds an InputEvent from each call and queues it on the current engine's InputService, in the
 * order of the calls. Nothing is applied here, so a caller sees the effect only after the service
 * has worked through its queue. Most calls go through Send; the two moves fetch the service
 * themselves, since they need its queued positions to work out a delta. With no engine the event
 * is dropped after a warning.
 */
#include "engine/input/InputInjector.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputService.h"

namespace engine {

namespace {

InputService* Target() {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Warning("InputInjector: no engine to send input to");
        return nullptr;
    }
    return &engine->GetService<InputService>();
}

void Send(InputEvent event) {
    if (InputService* s = Target()) s->Queue(std::move(event));
}

// Fields the caller leaves alone keep the InputEvent defaults, so a scroll, for instance, carries
// button 0 and position (0, 0).
InputEvent Make(InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

}  // namespace

void InputInjector::PointerDown(glm::vec2 position, int button) {
    InputEvent e = Make(InputEvent::Kind::PointerDown);
    e.position = position;
    e.button = button;
    Send(std::move(e));
}

void InputInjector::PointerMove(glm::vec2 position) {
    InputService* s = Target();
    if (!s) return;
    // The motion is measured from where the pointer will be once the events before it apply.
    InputEvent e = Make(InputEvent::Kind::PointerMove);
    e.position = position;
    // With a move to (30, 10) already queued, a further move to (35, 10) gets the delta (5, 0),
    // even if the pointer is still at (10, 10) this frame.
    e.delta = position - s->QueuedPointerPosition();
    s->Queue(std::move(e));
}

void InputInjector::PointerUp(glm::vec2 position, int button) {
    InputEvent e = Make(InputEvent::Kind::PointerUp);
    e.position = position;
    e.button = button;
    Send(std::move(e));
}

// Both events are queued at once, press first; the caller need not wait a frame between them,
// because the service applies a press and its release in different frames.
void InputInjector::Tap(glm::vec2 position, int button) {
    PointerDown(position, button);
    PointerUp(position, button);
}

void InputInjector::Scroll(glm::vec2 notches) {
    InputEvent e = Make(InputEvent::Kind::Scroll);
    e.delta = notches;
    Send(std::move(e));
}

void InputInjector::KeyDown(KeyCode key, bool repeat) {
    InputEvent e = Make(InputEvent::Kind::KeyDown);
    e.key = key;
    e.repeat = repeat;
    Send(std::move(e));
}

void InputInjector::KeyUp(KeyCode key) {
    InputEvent e = Make(InputEvent::Kind::KeyUp);
    e.key = key;
    Send(std::move(e));
}

void InputInjector::Text(const std::string& utf8) {
    InputEvent e = Make(InputEvent::Kind::Text);
    e.text = utf8;
    Send(std::move(e));
}

void InputInjector::TouchBegin(int finger, glm::vec2 position) {
    InputEvent e = Make(InputEvent::Kind::TouchBegin);
    e.finger = finger;
    e.position = position;
    Send(std::move(e));
}

void InputInjector::TouchMove(int finger, glm::vec2 position) {
    InputService* s = Target();
    if (!s) return;
    InputEvent e = Make(InputEvent::Kind::TouchMove);
    e.finger = finger;
    e.position = position;
    // `position` is also passed as the second argument; if the service hands it back, the delta is
    // zero and the move counts no motion.
    e.delta = position - s->QueuedFingerPosition(finger, position);
    s->Queue(std::move(e));
}

void InputInjector::TouchEnd(int finger, glm::vec2 position) {
    InputEvent e = Make(InputEvent::Kind::TouchEnd);
    e.finger = finger;
    e.position = position;
    Send(std::move(e));
}

void InputInjector::TouchCancel(int finger) {
    InputEvent e = Make(InputEvent::Kind::TouchCancel);
    e.finger = finger;
    Send(std::move(e));
}

void InputInjector::ReleaseAll() { Send(Make(InputEvent::Kind::ReleaseAll)); }

// Queues the focus change alone; letting go of held input is a separate event, sent by ReleaseAll.
void InputInjector::Focus(bool focused) {
    InputEvent e = Make(InputEvent::Kind::FocusChanged);
    e.focused = focused;
    Send(std::move(e));
}

}  // namespace engine
