/*
 * Turns a queue of input events into state that stays fixed for a frame. The first Sync inside a
 * frame clears the last frame's edges with BeginFrame, then passes events to Apply until MustWait
 * holds one back; that event and those behind it go back to the front of the queue. Apply keeps
 * the held flags, edges, touches, text and focus together. The primary finger also drives button 0
 * through Press and Release, so code written for the mouse follows touches too. The query methods
 * only read what the last Sync left.
 */
#include "engine/input/InputService.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Gives -1 for None (value 0) and for values outside the tables, so callers must test the result
// before they index with it. Escape, the first real key, gives 1.
int KeyIndex(KeyCode key) {
    const int i = static_cast<int>(key);
    return i > 0 && i < KEY_CODE_COUNT ? i : -1;
}

bool ValidButton(int button) { return button >= 0 && button < InputService::BUTTON_COUNT; }

bool Lifted(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

}  // namespace

void InputService::Queue(InputEvent event) { m_pending.push_back(std::move(event)); }

glm::vec2 InputService::QueuedPointerPosition() const {
    using Kind = InputEvent::Kind;
    // Later events override earlier ones: with the pointer at (10, 10) and a move to (50, 10)
    // queued, the answer is (50, 10).
    glm::vec2 at = m_pointer;
    for (const InputEvent& e : m_pending)
        if (e.kind == Kind::PointerDown || e.kind == Kind::PointerUp || e.kind == Kind::PointerMove) at = e.position;
    return at;
}

glm::vec2 InputService::QueuedFingerPosition(int finger, glm::vec2 fallback) const {
    using Kind = InputEvent::Kind;
    glm::vec2 at = fallback;
    for (const Touch& t : m_touches)
        if (t.fingerId == finger && !Lifted(t)) at = t.position;
    for (const InputEvent& e : m_pending) {
        if (e.finger != finger) continue;
        if (e.kind == Kind::TouchBegin || e.kind == Kind::TouchMove) at = e.position;
        // A queued lift makes the finger count as up again, so what came before it no longer
        // matters; a begin queued after it sets a new position.
        if (e.kind == Kind::TouchEnd || e.kind == Kind::TouchCancel) at = fallback;
    }
    return at;
}

void InputService::Sync() {
    const Engine* engine = Engine::Current();
    // Outside a frame the queue is left as it is, and the next frame picks it up.
    if (!engine || !engine->InFrame()) return;
    const std::int64_t frame = Time::frameCount();
    if (frame == m_syncedFrame) return;
    // Set before any event is applied, so a focus listener that calls Sync returns at once instead
    // of clearing the edges halfway through.
    m_syncedFrame = frame;
    BeginFrame();
    std::vector<InputEvent> events;
    // The queue is emptied before the loop because a focus listener run by Apply may call Queue.
    // Its event then lands in m_pending and not in the vector being walked.
    events.swap(m_pending);
    // The first event of a frame never waits (every edge was just cleared), so the queue always
    // drains, by at least one press or release a frame.
    size_t applied = 0;
    while (applied < events.size() && !MustWait(events[applied])) Apply(events[applied++]);
    if (applied == events.size()) return;
    // The held-back events are older than those queued while applying, so they go in front. With
    // down, up and move queued, this frame applies the down, and up and move wait here in that
    // order.
    std::vector<InputEvent> rest(std::make_move_iterator(events.begin() + std::ptrdiff_t(applied)),
                                 std::make_move_iterator(events.end()));
    rest.insert(rest.end(), std::make_move_iterator(m_pending.begin()), std::make_move_iterator(m_pending.end()));
    m_pending.swap(rest);
}

// Clears only what belongs to one frame. Held flags, the pointer position and the composition
// carry over until an event changes them.
void InputService::BeginFrame() {
    m_buttonDown.fill(false);
    m_buttonUp.fill(false);
    m_keyDown.fill(false);
    m_keyUp.fill(false);
    m_keyRepeat.fill(false);
    m_motion = glm::vec2(0.0f);
    m_scroll = glm::vec2(0.0f);
    m_text.clear();
    // A lifted finger has now been listed for its one frame and goes before new events apply.
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(), Lifted), m_touches.end());
    for (Touch& t : m_touches) {
        // Began ends here as well, which is what lets MustWait pass the finger's lift in this
        // frame.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
}

// Looks at the edges raised so far this frame. Down, up, down, up queued for one button therefore
// take four frames, one edge in each.
bool InputService::MustWait(const InputEvent& e) const {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown: return ValidButton(e.button) && m_buttonUp[size_t(e.button)];
        case Kind::PointerUp: return ValidButton(e.button) && m_buttonDown[size_t(e.button)];
        case Kind::KeyDown: {
            const int k = KeyIndex(e.key);
            // An auto-repeat raises no down edge, so it can share a frame with the key's release.
            return k >= 0 && !e.repeat && m_keyUp[size_t(k)];
        }
        case Kind::KeyUp: {
            const int k = KeyIndex(e.key);
            return k >= 0 && m_keyDown[size_t(k)];
        }
        case Kind::TouchBegin: {
            // The same finger lifted this frame, or a new primary finger would press the button
            // the last one released this frame.
            const Touch* t = FindTouchAnyPhase(e.finger);
            if (t && Lifted(*t)) return true;
            return m_primaryFinger < 0 && m_buttonUp[0];
        }
        case Kind::TouchEnd:
        case Kind::TouchCancel: {
            const Touch* t = FindTouchAnyPhase(e.finger);
            // Apply ignores the lift of a finger that is not down, so there is nothing to wait
            // for.
            if (!t || Lifted(*t)) return false;
            // The button test covers a primary finger that began earlier while a mouse event
            // pressed button 0 this frame: lifting the finger would release that button at once.
            return t->phase == TouchPhase::Began || (e.finger == m_primaryFinger && m_buttonDown[0]);
        }
        // This event ends everything together, so a single fresh press, of a button, key or
        // finger, holds it back for a frame.
        case Kind::ReleaseAll: {
            const auto any = [](const auto& flags) { return std::find(flags.begin(), flags.end(), true) != flags.end(); };
            const bool fingerBegan = std::any_of(m_touches.begin(), m_touches.end(),
                                                 [](const Touch& t) { return t.phase == TouchPhase::Began; });
            return any(m_buttonDown) || any(m_keyDown) || fingerBegan;
        }
        default: return false;
    }
}

// The pointer moves even when the button is invalid or already held, but the down edge comes only
// with the change from up to held.
void InputService::Press(int button, glm::vec2 position) {
    m_pointer = position;
    if (!ValidButton(button) || m_buttonHeld[size_t(button)]) return;
    m_buttonHeld[size_t(button)] = true;
    m_buttonDown[size_t(button)] = true;
}

// Mirrors Press: releasing a button that is not held moves the pointer and raises no up edge.
void InputService::Release(int button, glm::vec2 position) {
    m_pointer = position;
    if (!ValidButton(button) || !m_buttonHeld[size_t(button)]) return;
    m_buttonHeld[size_t(button)] = false;
    m_buttonUp[size_t(button)] = true;
}

// Skips lifted entries, so a finger that comes down again gets an entry of its own. The result
// points into m_touches and is invalid once a touch is added or removed.
Touch* InputService::FindTouch(int finger) {
    for (Touch& t : m_touches)
        if (t.fingerId == finger && !Lifted(t)) return &t;
    return nullptr;
}

const Touch* InputService::FindTouchAnyPhase(int finger) const {
    // A finger may be listed twice for a moment: lifted (this frame) and, after it, down again.
    const Touch* found = nullptr;
    for (const Touch& t : m_touches)
        if (t.fingerId == finger) found = &t;
    return found;
}

void InputService::Apply(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown: Press(e.button, e.position); break;
        case Kind::PointerUp: Release(e.button, e.position); break;
        case Kind::PointerMove:
            m_pointer = e.position;
            // Summed, so two moves of (3, 0) and (4, 0) in one frame read as (7, 0).
            m_motion += e.delta;
            break;
        case Kind::Scroll: m_scroll += e.delta; break;
        case Kind::KeyDown: {
            const int k = KeyIndex(e.key);
            if (k < 0) break;
            // Set for the first press as well as for repeats, so a text field can act on KeyRepeat
            // alone.
            m_keyRepeat[size_t(k)] = true;
            // The system's auto-repeat is no new press; a repeat without a press (focus came
            // back with the key held) only marks it held.
            if (!e.repeat && !m_keyHeld[size_t(k)]) m_keyDown[size_t(k)] = true;
            m_keyHeld[size_t(k)] = true;
            break;
        }
        case Kind::KeyUp: {
            const int k = KeyIndex(e.key);
            if (k < 0 || !m_keyHeld[size_t(k)]) break;
            m_keyHeld[size_t(k)] = false;
            m_keyUp[size_t(k)] = true;
            break;
        }
        // Typed text adds up within the frame, while a composition event replaces the whole
        // composition.
        case Kind::Text: m_text += e.text; break;
        case Kind::Composition: m_composition = e.text; break;
        case Kind::TouchBegin: {
            if (FindTouch(e.finger)) break;  // a second begin of a finger already down
            Touch t;
            t.fingerId = e.finger;
            t.position = e.position;
            t.phase = TouchPhase::Began;
            m_touches.push_back(t);
            // A second finger is only a touch and leaves the pointer alone. When the primary
            // finger lifts, one already down does not take over; the next to begin does.
            if (m_primaryFinger < 0) {
                m_primaryFinger = e.finger;
                Press(0, e.position);
            }
            break;
        }
        case Kind::TouchMove: {
            Touch* t = FindTouch(e.finger);
            if (!t) break;
            t->position = e.position;
            t->deltaPosition += e.delta;
            // Began outlasts a move in the same frame, so readers still see the begin and MustWait
            // still holds back the lift.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (e.finger == m_primaryFinger) {
                m_pointer = e.position;
                m_motion += e.delta;
            }
            break;
        }
        case Kind::TouchEnd:
        case Kind::TouchCancel: {
            Touch* t = FindTouch(e.finger);
            if (!t) break;
            const bool ended = e.kind == Kind::TouchEnd;
            if (ended) {
                // The last stretch must be added before the position is overwritten: a finger at
                // (10, 10) that ends at (14, 10) adds (4, 0). A cancel keeps the last known
                // position.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
            }
            t->phase = ended ? TouchPhase::Ended : TouchPhase::Canceled;
            if (e.finger == m_primaryFinger) {
                m_primaryFinger = -1;
                Release(0, t->position);
            }
            break;
        }
        case Kind::ReleaseAll:
            // Using the current pointer position keeps the pointer from jumping; Release skips
            // buttons that are not held.
            for (int b = 0; b < BUTTON_COUNT; ++b) Release(b, m_pointer);
            // Starts at 1 because index 0 is None, which is never held.
            for (size_t k = 1; k < size_t(KEY_CODE_COUNT); ++k) {
                if (!m_keyHeld[k]) continue;
                m_keyHeld[k] = false;
                m_keyUp[k] = true;
            }
            for (Touch& t : m_touches)
                if (!Lifted(t)) t.phase = TouchPhase::Canceled;
            // Without this the old finger would stay primary: its later lift is ignored, so no new
            // finger could press button 0.
            m_primaryFinger = -1;
            m_composition.clear();
            break;
        case Kind::FocusChanged: {
            if (e.focused == m_focused) break;
            m_focused = e.focused;
            // A copy: a listener may add or remove listeners.
            const auto listeners = m_focusListeners;
            for (const auto& [id, listener] : listeners) {
                // Asks the live list, so a listener removed by an earlier one in this pass is not
                // called. One added during the pass hears only later changes.
                const bool stillThere = std::any_of(m_focusListeners.begin(), m_focusListeners.end(),
                                                    [id = id](const auto& l) { return l.first == id; });
                if (stillThere) listener(m_focused);
            }
            break;
        }
    }
}

// Ids count up and are not handed out again, so an old id cannot remove someone else's listener.
int InputService::AddFocusListener(std::function<void(bool)> listener) {
    const int id = m_nextFocusListener++;
    m_focusListeners.emplace_back(id, std::move(listener));
    return id;
}

void InputService::RemoveFocusListener(int id) {
    m_focusListeners.erase(std::remove_if(m_focusListeners.begin(), m_focusListeners.end(),
                                          [id](const auto& l) { return l.first == id; }),
                           m_focusListeners.end());
}

bool InputService::MouseButton(int button) const { return ValidButton(button) && m_buttonHeld[size_t(button)]; }
bool InputService::MouseButtonDown(int button) const { return ValidButton(button) && m_buttonDown[size_t(button)]; }
bool InputService::MouseButtonUp(int button) const { return ValidButton(button) && m_buttonUp[size_t(button)]; }

bool InputService::Key(KeyCode key) const {
    const int k = KeyIndex(key);
    return k >= 0 && m_keyHeld[size_t(k)];
}
bool InputService::KeyDown(KeyCode key) const {
    const int k = KeyIndex(key);
    return k >= 0 && m_keyDown[size_t(k)];
}
bool InputService::KeyUp(KeyCode key) const {
    const int k = KeyIndex(key);
    return k >= 0 && m_keyUp[size_t(k)];
}
bool InputService::KeyRepeat(KeyCode key) const {
    const int k = KeyIndex(key);
    return k >= 0 && m_keyRepeat[size_t(k)];
}
// Counts mouse buttons too, and so the press of a primary finger.
bool InputService::AnyKeyDown() const {
    return std::find(m_keyDown.begin(), m_keyDown.end(), true) != m_keyDown.end() ||
           std::find(m_buttonDown.begin(), m_buttonDown.end(), true) != m_buttonDown.end();
}

// Pass both or neither: reading and writing each test their own handler, so with only one set they
// would use different clipboards.
void InputService::SetClipboardHandlers(std::function<std::string()> get,
                                        std::function<void(const std::string&)> set) {
    m_getClipboard = std::move(get);
    m_setClipboard = std::move(set);
}

std::string InputService::ClipboardText() const { return m_getClipboard ? m_getClipboard() : m_ownClipboard; }

void InputService::SetClipboardText(const std::string& text) {
    if (m_setClipboard)
        m_setClipboard(text);
    else
        m_ownClipboard = text;
}

}  // namespace engine
