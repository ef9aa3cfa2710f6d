#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// The pointer, key and touch state of one engine. Front ends (the window, InputInjector) queue
// events at any time; the queue is applied once per frame, at that frame's first look (the
// service's pre-update at the latest), so everything a frame reads agrees, and an event queued
// during a frame belongs to the next. Down and up flags hold for exactly one frame.
//
// A press and its release never share a frame: when the queue holds both (a quick tap, a key
// struck between two frames), the frame applies events up to the release and leaves it and
// everything after it for the next frame. Code that checks "down" in one frame and "up" in a
// later one therefore never misses a tap, and order is kept.
class InputService final : public EngineService {
public:
    static constexpr int BUTTON_COUNT = 3;  // 0 primary, 1 secondary, 2 middle

    void Queue(InputEvent event);
    // Where the pointer (or a finger) will be once the queued events apply: injected motion is
    // measured from there. A finger not down reads as `fallback`.
    glm::vec2 QueuedPointerPosition() const;
    glm::vec2 QueuedFingerPosition(int finger, glm::vec2 fallback) const;
    bool HasQueuedEvents() const { return !m_pending.empty(); }

    // Applies the queued events if this frame has not yet. Only frames apply input: a read
    // between two frames sees the last frame's state.
    void Sync();

    bool MouseButton(int button) const;
    bool MouseButtonDown(int button) const;
    bool MouseButtonUp(int button) const;
    glm::vec2 PointerPosition() const { return m_pointer; }
    // Pixels the pointer moved this frame (x right, y up).
    glm::vec2 PointerMotion() const { return m_motion; }
    glm::vec2 ScrollDelta() const { return m_scroll; }

    bool Key(KeyCode key) const;
    bool KeyDown(KeyCode key) const;
    bool KeyUp(KeyCode key) const;
    bool KeyRepeat(KeyCode key) const;
    bool AnyKeyDown() const;

    const std::vector<Touch>& Touches() const { return m_touches; }
    const std::string& TextTyped() const { return m_text; }
    const std::string& Composition() const { return m_composition; }

    // The interface toolkit answers whether a pointer (-1 the mouse, otherwise a touch's
    // fingerId) is over one of its elements; false until it does.
    void SetPointerOverUiQuery(std::function<bool(int pointerId)> query) { m_overUi = std::move(query); }
    bool PointerOverUi(int pointerId) const { return m_overUi ? m_overUi(pointerId) : false; }

    // The window installs the system clipboard; without one a clipboard of this engine's own
    // keeps copy and paste working between the game's own input fields (and in tests).
    void SetClipboardHandlers(std::function<std::string()> get, std::function<void(const std::string&)> set);
    bool HasSystemClipboard() const { return static_cast<bool>(m_getClipboard); }
    std::string ClipboardText() const;
    void SetClipboardText(const std::string& text);

    // Whether the application has the focus (true until a front end says otherwise). Listeners
    // hear each change as the frame applies it, so a loss and a regain between two frames are
    // both heard, in order. The id removes the listener; a listener may remove itself.
    bool HasFocus() const { return m_focused; }
    int AddFocusListener(std::function<void(bool focused)> listener);
    void RemoveFocusListener(int id);

    void OnPreUpdate() override { Sync(); }

private:
    void BeginFrame();
    // True when applying the event now would give a button, key or finger both edges in one frame.
    bool MustWait(const InputEvent& event) const;
    void Apply(const InputEvent& event);
    void Press(int button, glm::vec2 position);
    void Release(int button, glm::vec2 position);
    Touch* FindTouch(int finger);
    const Touch* FindTouchAnyPhase(int finger) const;

    std::vector<InputEvent> m_pending;
    std::int64_t m_syncedFrame = -1;

    std::array<bool, BUTTON_COUNT> m_buttonHeld{};
    std::array<bool, BUTTON_COUNT> m_buttonDown{};
    std::array<bool, BUTTON_COUNT> m_buttonUp{};
    glm::vec2 m_pointer{0.0f};
    glm::vec2 m_motion{0.0f};
    glm::vec2 m_scroll{0.0f};

    std::array<bool, KEY_CODE_COUNT> m_keyHeld{};
    std::array<bool, KEY_CODE_COUNT> m_keyDown{};
    std::array<bool, KEY_CODE_COUNT> m_keyUp{};
    std::array<bool, KEY_CODE_COUNT> m_keyRepeat{};

    std::vector<Touch> m_touches;
    // The finger that plays the primary pointer: the first one down while no other was.
    int m_primaryFinger = -1;

    std::string m_text;
    std::string m_composition;

    bool m_focused = true;
    std::vector<std::pair<int, std::function<void(bool)>>> m_focusListeners;
    int m_nextFocusListener = 1;

    std::function<bool(int)> m_overUi;
    std::function<std::string()> m_getClipboard;
    std::function<void(const std::string&)> m_setClipboard;
    std::string m_ownClipboard;
};

}  // namespace engine
