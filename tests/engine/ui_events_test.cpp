/*
 * Feeds injected pointer, touch and wheel input to a small canvas and checks which objects receive
 * which UI events, and in what order. Recorder components write each event to one shared log; a
 * test injects input, runs frames through Step and compares the log with the expected list. The
 * button tests build on the same fixture and watch the tint and the click listeners instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScreen.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::Placement;
using uitest::ScopedScreen;

using uitest::DT;

// Shared by all recorders, so the entries show the order in which events arrived across objects.
// Being global, it outlives each test; SetUp empties it.
std::vector<std::string> g_log;

// Writes "Name:Event" for every event its object receives.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public ISelectHandler,
                 public IDeselectHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Log("Enter"); }
    void OnPointerExit(PointerEventData&) override { Log("Exit"); }
    void OnPointerDown(PointerEventData&) override { Log("Down"); }
    void OnPointerUp(PointerEventData&) override { Log("Up"); }
    void OnPointerClick(PointerEventData& data) override { Log("Click" + std::to_string(data.clickCount)); }
    void OnSelect(BaseEventData&) override { Log("Select"); }
    void OnDeselect(BaseEventData&) override { Log("Deselect"); }

protected:
    void Log(const std::string& event) { g_log.push_back(gameObject()->GetName() + ":" + event); }
};

// A scroll list's part: takes drags and wheel notches for everything inside it.
class DragRecorder : public Recorder,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler {
public:
    void OnInitializePotentialDrag(PointerEventData&) override { Log("InitDrag"); }
    void OnBeginDrag(PointerEventData&) override { Log("BeginDrag"); }
    // Sums the per-frame moves, so a test can tell how much of the gesture reached the handler.
    void OnDrag(PointerEventData& data) override {
        Log("Drag");
        dragged += data.delta;
    }
    void OnEndDrag(PointerEventData&) override { Log("EndDrag"); }
    void OnScroll(PointerEventData& data) override { Log("Scroll" + std::to_string(int(data.scrollDelta.y))); }
    // Counted and not logged: it comes every frame while the object is selected and would fill the
    // expected lists.
    void OnUpdateSelected(BaseEventData&) override { ++updates; }
    glm::vec2 dragged{0.0f};
    int updates = 0;
};

using uitest::Box;
using uitest::At;

class UiEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        InputInjector::PointerMove(At(0, 900));  // start off every element
        // Takes in this move before the test starts, so that a leftover pointer position cannot
        // add an Enter to it.
        engine.Step(DT);
    }
    template <class T = Recorder>
    T* Element(const std::string& name, GameObject* parent, Placement p) {
        return MakeImage(name, parent, p)->gameObject()->template AddComponent<T>();
    }
    // Clears the log first, so the result holds just the events of these frames. Events sent
    // outside a step, as by SetSelectedGameObject, have to be read from g_log before the next
    // call.
    std::vector<std::string> Step(int frames = 1) {
        g_log.clear();
        engine.StepFrames(frames, DT);
        return g_log;
    }
    using Events = std::vector<std::string>;

    // Initialised in this order: the screen has its size before the engine is built, and the
    // engine exists before the canvas and root are made.
    ScopedScreen screen{1080, 1920};
    Engine engine;
    Canvas* canvas = MakeCanvas("Canvas3");
    GameObject* root = canvas->gameObject();
};

TEST_F(UiEventsTest, EnterAndExitFollowThePointerThroughTheTree) {
    Recorder* panel = Element("Panel", root, Box({0, 0}, {400, 400}));
    Element("Child", panel->gameObject(), Box({100, 0}, {100, 100}));
    Element("Other", root, Box({0, -400}, {200, 200}));

    InputInjector::PointerMove(At(-100, 0));
    EXPECT_EQ(Step(), (Events{"Panel:Enter"}));
    InputInjector::PointerMove(At(100, 0));
    EXPECT_EQ(Step(), (Events{"Child:Enter"})) << "the parent stays entered";
    InputInjector::PointerMove(At(105, 5));
    EXPECT_EQ(Step(), Events{});
    // Leaves Child and Panel at once: exits run from the innermost outwards and come before the
    // new Enter.
    InputInjector::PointerMove(At(0, -400));
    EXPECT_EQ(Step(), (Events{"Child:Exit", "Panel:Exit", "Other:Enter"}));
    InputInjector::PointerMove(At(0, 900));
    EXPECT_EQ(Step(), (Events{"Other:Exit"}));
}

TEST_F(UiEventsTest, DownAndUpOnTheSameElementClick) {
    Element("A", root, Box({-200, 0}, {200, 200}));
    Element("B", root, Box({200, 0}, {200, 200}));
    InputInjector::Tap(At(-200, 0));
    // A tap takes two frames, the press in the first and the release with its click in the second.
    EXPECT_EQ(Step(), (Events{"A:Enter", "A:Down"}));
    EXPECT_EQ(Step(), (Events{"A:Up", "A:Click1"}));

    // Released over another element: the pressed one hears the release, nobody clicks.
    InputInjector::PointerDown(At(-200, 0));
    EXPECT_EQ(Step(), (Events{"A:Down"}));
    InputInjector::PointerUp(At(200, 0));
    // The hover is brought up to date before the release is sent.
    EXPECT_EQ(Step(), (Events{"A:Exit", "B:Enter", "A:Up"}));
}

TEST_F(UiEventsTest, AQuickSecondClickCountsAsADoubleClick) {
    Element("A", root, Box({0, 0}, {200, 200}));
    InputInjector::Tap(At(0, 0));
    Step(2);
    InputInjector::Tap(At(0, 0));
    EXPECT_EQ(Step(2), (Events{"A:Down", "A:Up", "A:Click2"}));
    // Long enough to break the series, so the click count is back at 1.
    engine.StepSeconds(0.5f);
    InputInjector::Tap(At(0, 0));
    EXPECT_EQ(Step(2), (Events{"A:Down", "A:Up", "A:Click1"}));
}

TEST_F(UiEventsTest, APressThatMovesPastTheThresholdIsADragNotAClick) {
    DragRecorder* item = Element<DragRecorder>("Item", root, Box({0, 0}, {400, 400}));
    InputInjector::PointerDown(At(0, 0));
    EXPECT_EQ(Step(), (Events{"Item:Enter", "Item:Down", "Item:InitDrag"}));
    InputInjector::PointerMove(At(5, 0));  // under 10 pixels: still a press
    EXPECT_EQ(Step(), Events{});
    InputInjector::PointerMove(At(30, 0));
    EXPECT_EQ(Step(), (Events{"Item:BeginDrag", "Item:Drag"}));
    InputInjector::PointerMove(At(60, 10));
    EXPECT_EQ(Step(), (Events{"Item:Drag"}));
    // Moves count from the last frame before the drag began: 30 - 5 = 25, then 60 - 30 = 30, makes
    // 55. The 5 pixels moved under the threshold do not reach OnDrag.
    EXPECT_EQ(item->dragged, glm::vec2(55, 10));
    InputInjector::PointerUp(At(60, 10));
    EXPECT_EQ(Step(), (Events{"Item:Up", "Item:EndDrag"})) << "released on itself, but no click after a drag";

    // A small wobble is still a click.
    InputInjector::PointerDown(At(0, 0));
    Step();
    InputInjector::PointerMove(At(4, 3));
    Step();
    InputInjector::PointerUp(At(4, 3));
    EXPECT_EQ(Step(), (Events{"Item:Up", "Item:Click1"}));
}

TEST_F(UiEventsTest, ThresholdScalesWithTheScreenWidth) {
    EventSystem* events = EventSystem::current();
    EXPECT_FLOAT_EQ(events->dragThreshold(), 10.0f);
    // Half the width of 1080 gives half of 10. No frame runs in between, so the threshold must
    // follow the new size without a step.
    Screen::Set(540, 960);
    EXPECT_FLOAT_EQ(events->dragThreshold(), 5.0f);
}

TEST_F(UiEventsTest, DragsGoToTheDragHandlerAboveThePressedControl) {
    DragRecorder* list = Element<DragRecorder>("List", root, Box({0, 0}, {600, 600}));
    Element("Cell", list->gameObject(), Box({0, 0}, {200, 200}));
    InputInjector::PointerDown(At(0, 0));
    // Cell takes no drags, so the potential drag goes up to List, while Down stops at Cell, the
    // first object with a handler for it. Both are entered, the inner one first.
    EXPECT_EQ(Step(), (Events{"Cell:Enter", "List:Enter", "Cell:Down", "List:InitDrag"}));
    InputInjector::PointerMove(At(0, 50));
    // The list takes the gesture: the cell is let go at once and will not click.
    EXPECT_EQ(Step(), (Events{"List:BeginDrag", "Cell:Up", "List:Drag"}));
    InputInjector::PointerMove(At(0, 80));
    Step();
    InputInjector::PointerUp(At(0, 80));
    EXPECT_EQ(Step(), (Events{"List:EndDrag"}));
    // 50 + 30: the first move crossed the threshold in a single frame, so none of it is lost.
    EXPECT_EQ(list->dragged, glm::vec2(0, 80));

    InputInjector::Scroll({0, 2});
    EXPECT_EQ(Step(), (Events{"List:Scroll2"})) << "the wheel goes to the list under the cell";
}

TEST_F(UiEventsTest, PressingMovesTheFocusAndTheFocusedObjectGetsUpdates) {
    DragRecorder* field = Element<DragRecorder>("Field", root, Box({0, 0}, {200, 200}));
    GameObject* empty = MakeImage("Backdrop", root, Box({0, -500}, {200, 200}))->gameObject();
    EventSystem* events = EventSystem::current();
    events->SetSelectedGameObject(field->gameObject());
    // Select is sent within the call, so it is in the log before any frame runs.
    EXPECT_EQ(g_log, (Events{"Field:Select"}));
    Step(3);
    EXPECT_EQ(field->updates, 3);
    InputInjector::Tap(At(0, -500));
    EXPECT_EQ(Step(2), (Events{"Field:Deselect"})) << "a press on something that cannot take the focus clears it";
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_NE(empty, nullptr);
}

TEST_F(UiEventsTest, AFingerTapClicksAndLeavesNothingHovered) {
    Element("A", root, Box({0, 0}, {200, 200}));
    InputInjector::TouchBegin(0, At(0, 0));
    EXPECT_EQ(Step(), (Events{"A:Enter", "A:Down"}));
    EXPECT_EQ(EventSystem::current()->pointer().pointerId, 0);
    InputInjector::TouchEnd(0, At(0, 0));
    // A lifted finger points at nothing, so Exit follows in the frame of the release; after a
    // mouse tap the element stays entered.
    EXPECT_EQ(Step(), (Events{"A:Up", "A:Click1", "A:Exit"}));
}

TEST_F(UiEventsTest, DestroyingThePressedObjectMidPressIsHarmless) {
    Recorder* a = Element("A", root, Box({0, 0}, {200, 200}));
    InputInjector::PointerDown(At(0, 0));
    Step();
    Destroy(a->gameObject());
    // A frame passes between the destruction and the release, and neither Up nor Click may then be
    // sent for the object.
    Step();
    InputInjector::PointerUp(At(0, 0));
    EXPECT_EQ(Step(), Events{});
}

TEST_F(UiEventsTest, DisabledEventsLetThePressGoWithoutAClick) {
    Element("A", root, Box({0, 0}, {200, 200}));
    InputInjector::PointerDown(At(0, 0));
    Step();
    g_log.clear();
    EventSystem::current()->SetEventsEnabled(false);
    // Both come from the call itself, before any frame, and the missing Click shows that the press
    // was given up. The log is read directly because Step would clear it.
    EXPECT_EQ(g_log, (Events{"A:Up", "A:Exit"}));
    InputInjector::PointerUp(At(0, 0));
    EXPECT_EQ(Step(), Events{});
}

// Buttons -------------------------------------------------------------------------------------

class ButtonTest : public UiEventsTest {
protected:
    void SetUp() override {
        // Comes first, as it moves the pointer away before the button exists: the button has to
        // start in its normal state.
        UiEventsTest::SetUp();
        image = MakeImage("Button", root, Box({0, 0}, {300, 120}));
        image->SetColor({1, 0.5f, 1, 1});
        button = image->gameObject()->AddComponent<Button>();
        ColorBlock colors;
        colors.normalColor = {1, 1, 1, 1};
        colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
        colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
        colors.selectedColor = {0.8f, 0.8f, 1, 1};
        colors.disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
        colors.fadeDuration = 0.1f;
        button->SetColors(colors);
        button->onClick().AddListener([this] { clicks.push_back("first"); });
        button->onClick().AddListener([this] { clicks.push_back("second"); });
    }
    glm::vec4 Tint() const { return image->tintColor(); }

    Image* image = nullptr;
    Button* button = nullptr;
    std::vector<std::string> clicks;
};

void ExpectColour(glm::vec4 actual, glm::vec4 expected, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << what << " channel " << i;
}

TEST_F(ButtonTest, TintsByStateAndFades) {
    ExpectColour(Tint(), {1, 1, 1, 1}, "normal");
    InputInjector::PointerMove(At(0, 0));
    Step();
    ExpectColour(Tint(), {1, 1, 1, 1}, "the fade has just begun");
    // Half of the 0.1 s fade from 1 to 0.9 gives 0.95.
    engine.StepSeconds(0.05f);
    ExpectColour(Tint(), {0.95f, 0.95f, 0.95f, 1}, "half way to highlighted");
    engine.StepSeconds(0.1f);
    ExpectColour(Tint(), {0.9f, 0.9f, 0.9f, 1}, "highlighted");
    // Green is 0.9 * 0.5 = 0.45 and alpha is 1 * 0.5 = 0.5.
    ExpectColour(image->DrawColor(0.5f), {0.9f, 0.45f, 0.9f, 0.5f}, "tint times colour times group alpha");

    InputInjector::PointerDown(At(0, 0));
    Step();
    engine.StepSeconds(0.2f);
    ExpectColour(Tint(), {0.5f, 0.5f, 0.5f, 1}, "pressed");
    InputInjector::PointerUp(At(0, 0));
    Step();
    // The pointer is still over the button, so selected has to win over highlighted.
    engine.StepSeconds(0.2f);
    ExpectColour(Tint(), {0.8f, 0.8f, 1, 1}, "selected after the click");
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ButtonTest, ADisabledButtonShowsItAndDoesNotClick) {
    struct Case {
        const char* how;
        void (*disable)(Button*);
    };
    const Case cases[] = {
        {"own flag", [](Button* b) { b->SetInteractable(false); }},
        {"group above", [](Button* b) { b->gameObject()->parent()->GetComponent<CanvasGroup>()->SetInteractable(false); }},
    };
    GameObject* holder = uitest::MakeElement("Holder", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    holder->AddComponent<CanvasGroup>();
    button->gameObject()->SetParent(holder, false);
    for (const Case& c : cases) {
        // Both switches are turned back on, so that each case is disabled by its own switch alone.
        button->SetInteractable(true);
        holder->GetComponent<CanvasGroup>()->SetInteractable(true);
        Step();
        c.disable(button);
        engine.StepSeconds(0.2f);
        EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled) << c.how;
        ExpectColour(Tint(), {0.3f, 0.3f, 0.3f, 0.5f}, c.how);
        InputInjector::Tap(At(0, 0));
        Step(2);
        EXPECT_TRUE(clicks.empty()) << c.how;
    }
}

TEST_F(ButtonTest, ListenersCanBeRemovedEvenWhileTheClickRuns) {
    button->onClick().RemoveAllListeners();
    // Captured by reference because AddListener returns the id only after the lambda is made; by
    // the time a click reads it, it is set.
    int selfId = 0;
    selfId = button->onClick().AddListener([&] {
        clicks.push_back("once");
        button->onClick().RemoveListener(selfId);
        button->onClick().AddListener([&] { clicks.push_back("added during the click"); });
    });
    const int removed = button->onClick().AddListener([&] { clicks.push_back("removed"); });
    button->onClick().RemoveListener(removed);
    button->onClick().AddListener([&] { clicks.push_back("stays"); });
    for (int i = 0; i < 2; ++i) {
        InputInjector::Tap(At(0, 0));
        Step(2);
    }
    // First click: "once" removes itself without making "stays" miss its turn, and the listener it
    // adds has to wait. Second click: "stays", then the added one. Those two remain.
    EXPECT_EQ(clicks, (std::vector<std::string>{"once", "stays", "stays", "added during the click"}));
    EXPECT_EQ(button->onClick().listenerCount(), 2);
}

TEST_F(ButtonTest, OnlyThePrimaryButtonClicks) {
    // The second argument picks the pointer button; 1 is not the primary one, so both listeners
    // stay silent.
    InputInjector::Tap(At(0, 0), 1);
    Step(2);
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace engine
