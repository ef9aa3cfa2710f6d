/*
 * Scripts touch events through InputInjector and checks the phases, positions and mouse values
 * that Input shows after each Step. The first finger also acts as the mouse pointer, so the button
 * edges and mouse axes are checked beside the touches. As with buttons, a finger can begin or end
 * only once per frame, and the opposite event waits for the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

// The switch has no default, so a compiler that warns about missing cases can point here when a
// phase is added. The question mark covers values outside the enumerators.
char PhaseLetter(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return 'B';
        case TouchPhase::Moved: return 'M';
        case TouchPhase::Stationary: return 'S';
        case TouchPhase::Ended: return 'E';
        case TouchPhase::Canceled: return 'C';
    }
    return '?';
}

// Every touch this frame as finger id and phase ("0B 1S"), then the primary button's edges.
std::string Frame() {
    // A finger held still gives "0S .H.", and a frame without touches gives just the three button
    // places, "...".
    std::string s;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        // The string on the left makes the phase append as a character; adding it to the bare
        // number would give an integer.
        s += std::to_string(t.fingerId) + PhaseLetter(t.phase) + " ";
    }
    s += Input::GetMouseButtonDown(0) ? 'D' : '.';
    s += Input::GetMouseButton(0) ? 'H' : '.';
    s += Input::GetMouseButtonUp(0) ? 'U' : '.';
    return s;
}

// Step i runs before[i] and then records one line, so before and expected must have the same
// length.
struct TouchScript {
    const char* name;
    std::vector<std::function<void()>> before;
    std::vector<std::string> expected;
};

const glm::vec2 A{100.0f, 100.0f};
const glm::vec2 B{300.0f, 500.0f};

}  // namespace

TEST(InputTouchTest, PhasesFrameByFrame) {
    // An ended or cancelled touch stays in the list for one frame so that its phase can be seen,
    // and is gone in the next. When several events hit a finger in one frame, Began wins over
    // Moved, and an end waits for the next frame. In the two finger script the lift of finger 1
    // leaves the button held, since only finger 0 drives it.
    const TouchScript scripts[] = {
        {"touch, hold, move, lift",
         {[] { InputInjector::TouchBegin(0, A); }, [] {}, [] { InputInjector::TouchMove(0, A + 5.0f); },
          [] { InputInjector::TouchEnd(0, A + 5.0f); }, [] {}},
         {"0B DH.", "0S .H.", "0M .H.", "0E ..U", "..."}},
        {"a tap within one frame still begins and ends",
         {[] { InputInjector::TouchBegin(0, A); InputInjector::TouchEnd(0, A); }, [] {}, [] {}},
         {"0B DH.", "0E ..U", "..."}},
        {"a moved touch that begins this frame is still Began",
         {[] { InputInjector::TouchBegin(0, A); InputInjector::TouchMove(0, B); }, [] {}},
         {"0B DH.", "0S .H."}},
        {"the first finger is the pointer, a second one is not",
         {[] { InputInjector::TouchBegin(0, A); }, [] { InputInjector::TouchBegin(1, B); },
          [] { InputInjector::TouchEnd(1, B); }, [] { InputInjector::TouchEnd(0, A); }},
         {"0B DH.", "0S 1B .H.", "0S 1E .H.", "0E ..U"}},
        {"a cancelled touch releases the pointer",
         {[] { InputInjector::TouchBegin(0, A); }, [] { InputInjector::TouchCancel(0); }, [] {}},
         {"0B DH.", "0C ..U", "..."}},
        {"the same finger down again in the frame it lifted waits a frame",
         {[] { InputInjector::TouchBegin(0, A); }, [] { InputInjector::TouchEnd(0, A); InputInjector::TouchBegin(0, B); },
          [] {}},
         {"0B DH.", "0E ..U", "0B DH."}},
        {"an end for a finger that is not down does nothing",
         {[] { InputInjector::TouchEnd(4, A); }},
         {"..."}},
    };
    for (const TouchScript& script : scripts) {
        SCOPED_TRACE(script.name);
        // Made anew for each script, so that no finger stays down from the one before.
        Engine engine;
        std::vector<std::string> seen;
        for (const auto& inject : script.before) {
            inject();
            engine.Step(DT);
            // Read after Step returns, when the state of that frame still stands.
            seen.push_back(Frame());
        }
        EXPECT_EQ(seen, script.expected);
    }
}

TEST(InputTouchTest, PositionsAndDeltas) {
    Engine engine;
    InputInjector::TouchBegin(0, A);
    engine.Step(DT);
    EXPECT_EQ(Input::GetTouch(0).position, A);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(A, 0.0f));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0.0f));

    // Positions are absolute, so the delta is taken from the last frame's place to the final one:
    // 30 and -20, not the 40 and -20 that adding both offsets would give.
    InputInjector::TouchMove(0, A + glm::vec2(10.0f, 0.0f));
    InputInjector::TouchMove(0, A + glm::vec2(30.0f, -20.0f));
    engine.Step(DT);
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.position, A + glm::vec2(30.0f, -20.0f));
    EXPECT_EQ(t.deltaPosition, glm::vec2(30.0f, -20.0f));
    // The first finger drives the mouse axes like the mouse itself.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);

    InputInjector::TouchBegin(1, B);
    // Finger 1 needs a frame of its own to begin. The move then falls in the next frame and gives
    // a delta from B.
    engine.Step(DT);
    InputInjector::TouchMove(1, B + 50.0f);
    engine.Step(DT);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, glm::vec2(50.0f));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "a second finger does not move the pointer";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0.0f));

    // Two touches are down, so index 2 is the first one past the end. Both bad indexes give a
    // touch with finger id -1 instead of failing.
    EXPECT_EQ(Input::GetTouch(2).fingerId, -1) << "out of range";
    EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
}
