/*
 * Drives the input system through InputInjector and reads it back through Input, one engine.Step
 * per frame. Injected events wait in a queue until the next Step, which applies them in order and
 * sets the state that component updates and later reads see. A press and a release of the same
 * button or key cannot share a frame: the second one waits, and pointer motion or text queued
 * behind it waits too. The tests fix this order, the per-frame reset of motion, scroll and text,
 * and the idle answers given without an engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputService.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// One Step stands for one frame. Mouse axes count pixels in that frame, not pixels per second, so
// the expected values are not scaled by this.
constexpr float DT = 1.0f / 60.0f;

// What a component's Update saw of the primary button, one entry per frame: D(own) H(eld) U(p).
class ButtonWatcher : public Component {
public:
    // Gains one entry per Step, so its length is also the number of frames that ran.
    std::vector<std::string> frames;
    std::vector<glm::vec3> positions;

protected:
    // Reads from inside the frame, as game code does, rather than after Step has returned.
    void Update() override {
        std::string s;
        s += Input::GetMouseButtonDown(0) ? 'D' : '.';
        s += Input::GetMouseButton(0) ? 'H' : '.';
        s += Input::GetMouseButtonUp(0) ? 'U' : '.';
        frames.push_back(s);
        positions.push_back(Input::mousePosition());
    }
};

// Each test gets an engine of its own, so held buttons and queued events cannot leak from one test
// into the next.
class InputStateTest : public ::testing::Test {
protected:
    Engine engine;
};

// Both lists need the same length, since each injection is followed by one Step and each Step adds
// one reading.
struct ButtonScript {
    const char* name;
    // Injections before each frame; the watcher's reading of every frame.
    std::vector<std::function<void()>> before;
    std::vector<std::string> expected;
};

const glm::vec2 P{100.0f, 200.0f};
// Plain functions without parameters, so that the scripts below can list them by name.
void Down() { InputInjector::PointerDown(P); }
void Up() { InputInjector::PointerUp(P); }
void Tap() { InputInjector::Tap(P); }
void None() {}

}  // namespace

TEST(InputButtonTest, EdgesFrameByFrame) {
    // At most one edge of the button is taken per frame. Two taps queue down, up, down, up: the
    // first frame takes the first down, the next its up, the third the second down and the fourth
    // the last up, which leaves the fifth frame idle. A repeated down or a stray up changes
    // nothing and so makes no edge.
    const ButtonScript scripts[] = {
        {"press, hold, release", {Down, None, Up, None}, {"DH.", ".H.", "..U", "..."}},
        // A tap shorter than a frame: down shows first, up the frame after, never both at once.
        {"tap within one frame", {Tap, None, None}, {"DH.", "..U", "..."}},
        {"two taps in one frame are both seen", {[] { Tap(); Tap(); }, None, None, None, None},
         {"DH.", "..U", "DH.", "..U", "..."}},
        {"release then press again in one frame", {Down, [] { Up(); Down(); }, None, Up},
         {"DH.", "..U", "DH.", "..U"}},
        {"a second down while held is no new press", {Down, Down, Up}, {"DH.", ".H.", "..U"}},
        {"an up without a press does nothing", {Up, None}, {"...", "..."}},
    };
    for (const ButtonScript& script : scripts) {
        SCOPED_TRACE(script.name);
        // A new engine for each script, so that a button still held at the end of one does not
        // count as held in the next.
        Engine engine;
        GameObject* go = GameObject::Create("Watcher");
        ButtonWatcher* watcher = go->AddComponent<ButtonWatcher>();
        for (const auto& inject : script.before) {
            inject();
            engine.Step(DT);
        }
        EXPECT_EQ(watcher->frames, script.expected);
    }
}

// Only a move event feeds the axes. The release lands 290 pixels to the right of the press, which
// would read as 29 if the jump counted as motion.
TEST_F(InputStateTest, DownAndUpMoveThePointerWithoutCountingMotion) {
    GameObject* go = GameObject::Create("Watcher");
    ButtonWatcher* watcher = go->AddComponent<ButtonWatcher>();
    InputInjector::PointerDown({10.0f, 20.0f});
    engine.Step(DT);
    EXPECT_EQ(watcher->positions.back(), glm::vec3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    InputInjector::PointerUp({300.0f, 400.0f});
    engine.Step(DT);
    EXPECT_EQ(watcher->positions.back(), glm::vec3(300.0f, 400.0f, 0.0f));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "a tap elsewhere is no drag";
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
}

// Moves within a frame add up: 10 + 20 = 30 pixels across gives 3.0, and -5 - 15 = -20 gives -2.0.
TEST_F(InputStateTest, MouseAxesArePixelsThisFrameTimesATenth) {
    InputInjector::PointerDown({100.0f, 100.0f});
    InputInjector::PointerMove({110.0f, 95.0f});
    InputInjector::PointerMove({130.0f, 80.0f});
    engine.Step(DT);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(130.0f, 80.0f, 0.0f));
    engine.Step(DT);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "motion is per frame";
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(130.0f, 80.0f, 0.0f)) << "the pointer stays where it was";
}

TEST_F(InputStateTest, MotionAfterADeferredReleaseWaitsWithIt) {
    // The release of a tap waits a frame; a move queued after it must not jump ahead of it, or
    // the tap frame would see the pointer already elsewhere.
    InputInjector::Tap({50.0f, 50.0f});
    InputInjector::PointerMove({80.0f, 50.0f});
    engine.Step(DT);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(50.0f, 50.0f, 0.0f));
    // The move is still queued, so neither the position nor the axis may show it yet.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    engine.Step(DT);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(80.0f, 50.0f, 0.0f));
    // The delayed move is not lost: 80 - 50 = 30 pixels, times a tenth.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
}

// Scroll events of one frame are summed per component, here to 0.5 and 3.0. The axis takes the
// vertical sum times a tenth.
TEST_F(InputStateTest, ScrollIsPerFrame) {
    InputInjector::Scroll({0.0f, 1.0f});
    InputInjector::Scroll({0.5f, 2.0f});
    engine.Step(DT);
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0.5f, 3.0f));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
    engine.Step(DT);
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0.0f));
}

TEST_F(InputStateTest, OtherButtonsAreIndependent) {
    InputInjector::PointerDown(P, 1);
    engine.Step(DT);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7)) << "a button the engine does not know reads as up";
    // The press of button 0 and the release of button 1 fall in the same frame and both apply at
    // once, because waiting is decided per button.
    InputInjector::PointerDown(P, 0);
    InputInjector::PointerUp(P, 1);
    engine.Step(DT);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(1)) << "a release of another button does not wait";
}

// GetKeyRepeat is true on the first press and on each auto-repeat event, but not while the key is
// merely held. GetKeyDown is true for the first press only.
TEST_F(InputStateTest, KeysDownHeldUpAndRepeat) {
    struct Frame {
        std::function<void()> inject;
        bool down, held, up, repeat;
    };
    const Frame frames[] = {
        {[] { InputInjector::KeyDown(KeyCode::Escape); }, true, true, false, true},
        {[] { InputInjector::KeyDown(KeyCode::Escape, true); }, false, true, false, true},  // auto-repeat
        {[] {}, false, true, false, false},
        {[] { InputInjector::KeyUp(KeyCode::Escape); }, false, false, true, false},
        // Struck between two frames: down now, up next frame.
        {[] { InputInjector::KeyDown(KeyCode::Escape); InputInjector::KeyUp(KeyCode::Escape); }, true, true, false, true},
        {[] {}, false, false, true, false},
        {[] {}, false, false, false, false},
    };
    int i = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(i++));
        f.inject();
        engine.Step(DT);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), f.down);
        EXPECT_EQ(Input::GetKey(KeyCode::Escape), f.held);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), f.up);
        EXPECT_EQ(Input::GetKeyRepeat(KeyCode::Escape), f.repeat);
        // Escape is the only key injected, so any key down must agree with it in each frame.
        EXPECT_EQ(Input::anyKeyDown(), f.down);
        EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    }
}

TEST_F(InputStateTest, TextIsWhatWasTypedThisFrame) {
    InputInjector::Text("Ab");
    // This press is applied at once, as no earlier edge of the key is pending. The KeyUp below is
    // the second edge of C in the same frame, so it waits.
    InputInjector::KeyDown(KeyCode::C);
    InputInjector::Text("c");
    InputInjector::KeyUp(KeyCode::C);
    InputInjector::Text("\xC3\xA9");  // é
    engine.Step(DT);
    // The key's release waits a frame, and with it the text typed after it.
    EXPECT_EQ(Input::inputString(), "Abc");
    engine.Step(DT);
    EXPECT_EQ(Input::inputString(), "\xC3\xA9");
    engine.Step(DT);
    // Typed text is cleared by a frame that brings none, so a reader never gets the same text
    // twice.
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputStateTest, ReleaseAllLetsGoOfEverythingHeld) {
    InputInjector::PointerDown(P);
    InputInjector::KeyDown(KeyCode::LeftShift);
    engine.Step(DT);
    // The releases go through the same queue, so the up edges appear in the next Step like any
    // other release.
    InputInjector::ReleaseAll();
    engine.Step(DT);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
}

// The queue is taken before components update, so what Update injects cannot change the frame it
// runs in. Otherwise components updated earlier and later in one frame could see different input.
TEST_F(InputStateTest, EventsQueuedDuringAFrameBelongToTheNext) {
    class Injector : public Component {
    protected:
        void Update() override {
            // Sent once only, so the second Step sees exactly one press.
            if (!sent) InputInjector::PointerDown({1.0f, 2.0f});
            sent = true;
        }
        bool sent = false;
    };
    GameObject::Create("Injector")->AddComponent<Injector>();
    engine.Step(DT);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    engine.Step(DT);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

// Injecting never changes what Input reads; only Step does. After the release is queued, the press
// edge of the last frame can still be read.
TEST_F(InputStateTest, ReadsBetweenFramesSeeTheLastFrame) {
    InputInjector::PointerDown(P);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "queued input waits for the frame";
    engine.Step(DT);
    InputInjector::PointerUp(P);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "still the state of the frame just run";
    engine.Step(DT);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputStateTest, PointerOverUiAsksTheToolkitWithThePointerId) {
    EXPECT_FALSE(Input::IsPointerOverUi()) << "no toolkit, no interface";
    std::vector<int> asked;
    // The query keeps a reference to asked, so it may be called only while this test body runs.
    Input::SetPointerOverUiQuery([&](int pointerId) {
        asked.push_back(pointerId);
        return pointerId == 3;
    });
    EXPECT_FALSE(Input::IsPointerOverUi());
    EXPECT_TRUE(Input::IsPointerOverUi(3));
    // A call without an argument passes -1. The call made before the query was set left no trace
    // here.
    EXPECT_EQ(asked, (std::vector<int>{-1, 3}));
}

// The warning is given once per name, so code that reads a misspelt axis each frame does not flood
// the log.
TEST_F(InputStateTest, UnknownAxisReadsZeroAndIsLoggedOnce) {
    ScopedLogCapture log;
    EXPECT_EQ(Input::GetAxis("Horizontal Thing"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal Thing"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// Uses no fixture, because an engine member would make the case untestable. Injection warns and
// drops the event, and reads give their idle values.
TEST(InputWithoutEngineTest, ReadsAreIdleAndInjectionIsRefused) {
    ASSERT_EQ(Engine::Current(), nullptr);
    ScopedLogCapture log;
    InputInjector::PointerDown(P);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no engine"));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::inputString(), "");
}
