/*
 * Covers text entry on two levels: the editing buffer by itself, with its filters, caret,
 * selection and erasing, and then the input field driven by injected keys, text and pointer. The
 * buffer tests run from tables of inputs and expected states and need no engine. For the field,
 * FieldRig builds a small screen and its helpers inject input and step the engine, since the field
 * reacts only as frames run. The rig's listeners record each change, end of edit and submit, so
 * tests can check how often an event came as well as its text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestScreen.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEditBuffer.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeElement;
using uitest::MakeImage;
using uitest::Placement;
using uitest::ScopedScreen;

using uitest::DT;

using uitest::Box;
// Fills the parent but `inset` (in total, each axis).
Placement Stretch(glm::vec2 inset) { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, -inset}; }

// ---- The editing model on its own ----

struct FilterCase {
    const char* name;
    InputContentType type;
    // In characters; 0 means no limit.
    int limit;
    const char* start;
    int caret;  // where the insert goes; -1 the end
    const char* inserted;
    const char* expected;
};

// The type and the limit are set before the starting text, because SetText filters by them too.
TEST(TextEditBufferTest, InsertFiltersByContentTypeAndLimit) {
    // Characters are judged one at a time, and a refused one is dropped while the rest still go
    // in. For "-5-5" the first minus is at the front and stays, the second is not and goes, giving
    // "-55". For "1" with ".5" added, the integer type drops the point and keeps the 5, giving
    // "15".
    const FilterCase cases[] = {
        {"integer drops letters", InputContentType::IntegerNumber, 0, "", -1, "12a3", "123"},
        {"integer keeps one leading minus", InputContentType::IntegerNumber, 0, "", -1, "-5-5", "-55"},
        {"minus goes in at the front", InputContentType::IntegerNumber, 0, "5", 0, "-", "-5"},
        {"nothing goes before a minus", InputContentType::IntegerNumber, 0, "-5", 0, "3", "-5"},
        {"integer refuses a point", InputContentType::IntegerNumber, 0, "1", -1, ".5", "15"},
        {"decimal keeps the first point", InputContentType::DecimalNumber, 0, "", -1, "3.1.4", "3.14"},
        {"decimal with sign", InputContentType::DecimalNumber, 0, "", -1, "-0.5x", "-0.5"},
        {"decimal refuses a second point", InputContentType::DecimalNumber, 0, "1.5", -1, ".2", "1.52"},
        {"limit cuts a paste", InputContentType::Standard, 4, "ab", -1, "cdef", "abcd"},
        {"full field takes nothing", InputContentType::Standard, 2, "ab", 1, "x", "ab"},
        {"line breaks and tabs never go in", InputContentType::Standard, 0, "", -1, "a\nb\tc\r", "abc"},
        {"limit counts characters, not bytes", InputContentType::Standard, 3, "", -1, "日本語です", "日本語"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextEditBuffer buffer;
        buffer.SetContentType(c.type);
        buffer.SetCharacterLimit(c.limit);
        buffer.SetText(c.start);
        // A negative caret skips this call and leaves the caret at the end, where SetText put it.
        if (c.caret >= 0) buffer.SetCaret(c.caret);
        buffer.Insert(c.inserted);
        EXPECT_EQ(buffer.Text(), c.expected);
    }
}

TEST(TextEditBufferTest, SettingTextAppliesTheSameRules) {
    TextEditBuffer buffer;
    buffer.SetCharacterLimit(3);
    buffer.SetText("abcdef");
    EXPECT_EQ(buffer.Text(), "abc");
    // The caret follows the text that was kept, 3 characters, not the 6 that were passed in.
    EXPECT_EQ(buffer.caret(), 3);
    // The limit has to go first: with 3 still set, "x1y2" would be cut to "x1y" and leave only "1"
    // after the filter.
    buffer.SetCharacterLimit(0);
    buffer.SetText("x1y2");
    // Changing the type filters the text already in the buffer, not just later input.
    buffer.SetContentType(InputContentType::IntegerNumber);
    EXPECT_EQ(buffer.Text(), "12");
}

// One editing step and the state after it: text, caret, anchor.
struct EditStep {
    std::function<void(TextEditBuffer&)> action;
    const char* text;
    // Caret and anchor are the two ends of the selection, counted in characters. When they are
    // equal nothing is selected.
    int caret;
    int anchor;
};

// All the steps act on one buffer, each starting from the state the one before left, so adding or
// moving a row changes what the later rows must expect.
TEST(TextEditBufferTest, CaretSelectionAndErasing) {
    TextEditBuffer b;
    // The é takes two bytes in UTF-8 but counts as one position, so the caret starts at 5 and the
    // first move left gives 4.
    b.SetText("héllo");
    // The selection is replaced as a whole: with the caret at 0 and the anchor at 2, inserting "J"
    // removes "hé" and leaves "Jllo" with both at 1. Erasing at either end of the text changes
    // nothing.
    const EditStep steps[] = {
        {[](TextEditBuffer& t) { t.MoveLeft(false); }, "héllo", 4, 4},
        {[](TextEditBuffer& t) { t.MoveLeft(true); }, "héllo", 3, 4},
        {[](TextEditBuffer& t) { t.MoveLeft(true); }, "héllo", 2, 4},
        // Left without Shift collapses to the selection's start instead of moving on.
        {[](TextEditBuffer& t) { t.MoveLeft(false); }, "héllo", 2, 2},
        {[](TextEditBuffer& t) { t.MoveHome(true); }, "héllo", 0, 2},
        {[](TextEditBuffer& t) { t.Insert("J"); }, "Jllo", 1, 1},
        {[](TextEditBuffer& t) { t.Backspace(); }, "llo", 0, 0},
        {[](TextEditBuffer& t) { t.Backspace(); }, "llo", 0, 0},
        {[](TextEditBuffer& t) { t.Delete(); }, "lo", 0, 0},
        {[](TextEditBuffer& t) { t.MoveEnd(false); }, "lo", 2, 2},
        {[](TextEditBuffer& t) { t.Delete(); }, "lo", 2, 2},
        {[](TextEditBuffer& t) { t.MoveRight(false); }, "lo", 2, 2},
        {[](TextEditBuffer& t) { t.SelectAll(); }, "lo", 2, 0},
        {[](TextEditBuffer& t) { t.Delete(); }, "", 0, 0},
    };
    int i = 0;
    for (const EditStep& s : steps) {
        // The rows have no names, so a failure is reported by its row number, counted from 0.
        SCOPED_TRACE("step " + std::to_string(i++));
        s.action(b);
        EXPECT_EQ(b.Text(), s.text);
        EXPECT_EQ(b.caret(), s.caret);
        EXPECT_EQ(b.anchor(), s.anchor);
    }
}

TEST(TextEditBufferTest, SelectedTextIsTheRangeEitherWay) {
    TextEditBuffer b;
    b.SetText("abcdef");
    b.SetCaret(1);
    // Passing true keeps the anchor where it was, at 1, so characters 1 to 3 are selected.
    b.SetCaret(4, true);
    EXPECT_EQ(b.SelectedText(), "bcd");
    // Without the flag the anchor moves along, which drops the old selection before the next one
    // starts from 4.
    b.SetCaret(4);
    // Now the caret lies before the anchor; the selected text must still read from left to right.
    b.SetCaret(1, true);
    EXPECT_EQ(b.SelectedText(), "bcd");
}

// ---- The component, driven through the real input path ----

// A canvas with a 400 x 60 field in the middle of a 1080 x 1920 screen (one unit a pixel) and
// another element above it to press when the focus should leave.
class FieldRig {
public:
    FieldRig() {
        Canvas* canvas = MakeCanvas("Canvas");
        GameObject* fieldObject = MakeImage("Field", canvas->gameObject(), Box({0, 0}, {400, 60}))->gameObject();
        field = fieldObject->AddComponent<InputField>();
        // The inset takes 10 from each side: the field covers x 340..740 and the text 350..730.
        // That is why Focus presses at 735, inside the field but past the end of the text area.
        label = MakeElement("Text", fieldObject, Stretch({20, 0}))->AddComponent<Text>();
        label->SetFontSize(30);
        // Presses on the text must hit the field's image, not the text in front of it.
        label->SetRaycastTarget(false);
        placeholder = MakeElement("Placeholder", fieldObject, Stretch({20, 0}))->AddComponent<Text>();
        placeholder->SetText("Level...");
        placeholder->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        // The listeners hold a pointer to this rig, so it must not be moved or copied while the
        // engine runs.
        field->onValueChanged().AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit().AddListener([this](const std::string& t) { ended.push_back(t); });
        field->onSubmit().AddListener([this](const std::string& t) { submitted.push_back(t); });

        // Centred at y 960 + 400 = 1360, where the tests click to take the focus away.
        GameObject* other = MakeImage("Elsewhere", canvas->gameObject(), Box({0, 400}, {200, 100}))->gameObject();
        (void)other;
        // Neither element is under this point, so the tests start with the pointer over nothing.
        InputInjector::PointerMove({540, 100});
        engine.Step(DT);
    }
    virtual ~FieldRig() = default;

    void Step(int frames = 1) { engine.StepFrames(frames, DT); }
    void Click(glm::vec2 p) {
        InputInjector::Tap(p);
        Step(2);
    }
    // Focuses the field with a press right of the text, which puts the caret at the end.
    void Focus() { Click({735, 960}); }
    // Injects text input, which is separate from key presses; no KeyDown is sent for these
    // characters.
    void Type(const std::string& s) {
        InputInjector::Text(s);
        Step();
    }
    // The modifier goes down before the key and up after it, so it is held when the key arrives.
    // The step in between gives the press a frame of its own, and the last one handles the
    // releases.
    void Press(KeyCode key, KeyCode modifier = KeyCode::None) {
        if (modifier != KeyCode::None) InputInjector::KeyDown(modifier);
        InputInjector::KeyDown(key);
        Step();
        InputInjector::KeyUp(key);
        if (modifier != KeyCode::None) InputInjector::KeyUp(modifier);
        Step();
    }

    // Declared before the engine and so destroyed after it; a listener called while the engine
    // shuts down would still find them alive.
    std::vector<std::string> changes, ended, submitted;
    ScopedScreen screen{1080, 1920};
    Engine engine;
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
};

struct KeyScript {
    const char* name;
    const char* start;
    // Run in order against one rig, each leaving its state for the next.
    std::vector<std::function<void(FieldRig&)>> steps;
    const char* expected;
};

// Wrappers the table reads well with.
std::function<void(FieldRig&)> T(std::string s) {
    // The string is captured by value, because the closure is stored in the table and runs long
    // after this call has returned.
    return [s](FieldRig& t) { t.Type(s); };
}
std::function<void(FieldRig&)> K(KeyCode k) {
    return [k](FieldRig& t) { t.Press(k); };
}
std::function<void(FieldRig&)> Shift(KeyCode k) {
    return [k](FieldRig& t) { t.Press(k, KeyCode::LeftShift); };
}
std::function<void(FieldRig&)> Ctrl(KeyCode k) {
    return [k](FieldRig& t) { t.Press(k, KeyCode::LeftControl); };
}

// The rig's constructor does the work of a SetUp, and the test framework makes a new object for
// each test, so no text or focus carries over.
class InputFieldTest : public ::testing::Test, public FieldRig {};

// A plain TEST, because each script builds its own rig instead of sharing one from a fixture.
TEST(InputFieldKeys, EditingByKeysAndText) {
    // In the replacing script two Shift+Left presses select "lo" of "hello", and "p!" takes its
    // place: "help!". In the copy script End drops the selection before the paste; without it the
    // paste would replace "xy" and not add to it.
    const KeyScript scripts[] = {
        {"type then backspace", "", {T("abc"), K(KeyCode::Backspace)}, "ab"},
        {"home then delete", "abc", {K(KeyCode::Home), K(KeyCode::Delete)}, "bc"},
        {"shift+left selects, typing replaces it", "hello", {Shift(KeyCode::LeftArrow), Shift(KeyCode::LeftArrow), T("p!")}, "help!"},
        {"ctrl+a then type replaces all", "old", {Ctrl(KeyCode::A), T("new")}, "new"},
        {"backspace at the start erases nothing", "ab", {K(KeyCode::Home), K(KeyCode::Backspace)}, "ab"},
        {"delete at the end erases nothing", "ab", {K(KeyCode::Delete)}, "ab"},
        {"shift+home selects to the start", "abcd", {K(KeyCode::LeftArrow), Shift(KeyCode::Home), K(KeyCode::Delete)}, "d"},
        {"cut and paste move text", "abcd",
         {K(KeyCode::Home), Shift(KeyCode::RightArrow), Shift(KeyCode::RightArrow), Ctrl(KeyCode::X), K(KeyCode::End),
          Ctrl(KeyCode::V)},
         "cdab"},
        {"copy leaves the text", "xy", {Ctrl(KeyCode::A), Ctrl(KeyCode::C), K(KeyCode::End), Ctrl(KeyCode::V)}, "xyxy"},
        {"letters typed with ctrl held are shortcuts", "ab",
         {[](FieldRig& t) {
             // Done by hand because Press sends a key, while this case needs text to arrive with
             // Ctrl still down.
             InputInjector::KeyDown(KeyCode::LeftControl);
             t.Type("z");
             InputInjector::KeyUp(KeyCode::LeftControl);
         }},
         "ab"},
    };
    for (const KeyScript& s : scripts) {
        SCOPED_TRACE(s.name);
        FieldRig t;
        // Set before focusing, so the press lands right of this text and the caret goes to its
        // end.
        t.field->SetText(s.start);
        t.Focus();
        // Without the focus the steps would have no effect, so the script stops here instead of
        // reporting a confusing text.
        ASSERT_TRUE(t.field->isFocused());
        for (const auto& step : s.steps) step(t);
        EXPECT_EQ(t.field->text(), s.expected);
    }
}

TEST_F(InputFieldTest, HeldBackspaceRepeats) {
    field->SetText("abcd");
    Focus();
    InputInjector::KeyDown(KeyCode::Backspace);
    Step();
    EXPECT_EQ(field->text(), "abc");
    Step();  // held without a repeat from the system: nothing more
    EXPECT_EQ(field->text(), "abc");
    // The second argument marks the event as a repeat. Each repeat erases one more character, so
    // two of them take "abc" to "a".
    InputInjector::KeyDown(KeyCode::Backspace, true);
    Step();
    InputInjector::KeyDown(KeyCode::Backspace, true);
    Step();
    EXPECT_EQ(field->text(), "a");
    InputInjector::KeyUp(KeyCode::Backspace);
    Step();
    // The SetText call is reported as a change too, which is why "abcd" comes first, followed by
    // one entry for each erased character.
    EXPECT_EQ(changes, (std::vector<std::string>{"abcd", "abc", "ab", "a"}));
}

TEST_F(InputFieldTest, PasteIntoANumberFieldKeepsTheDigits) {
    field->SetContentType(InputContentType::IntegerNumber);
    // The limit counts what passes the filter. Cutting "1a2b345" to 4 characters first would leave
    // only "12", while filtering first gives "1234".
    field->SetCharacterLimit(4);
    Input::SetClipboardText("1a2b345");
    Focus();
    Press(KeyCode::V, KeyCode::LeftControl);
    EXPECT_EQ(field->text(), "1234");
}

TEST_F(InputFieldTest, KeysDoNothingUntilTheFieldIsFocused) {
    Type("abc");
    Press(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, EnterSubmitsAndEndsTheEditOnce) {
    Focus();
    Type("42");
    Press(KeyCode::Return);
    EXPECT_EQ(submitted, std::vector<std::string>{"42"});
    EXPECT_EQ(ended, std::vector<std::string>{"42"});
    EXPECT_FALSE(field->isFocused());
    // The focus leaving afterwards is not a second end of the edit.
    Click({540, 1360});
    // Still the single entry from Enter.
    EXPECT_EQ(ended.size(), 1u);
    // The field lost the focus, so this text goes nowhere.
    Type("7");
    EXPECT_EQ(field->text(), "42");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditWithoutSubmitting) {
    Focus();
    Type("3.5");
    Click({540, 1360});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"3.5"});
    EXPECT_TRUE(submitted.empty());
    // Pressing it again edits again.
    Focus();
    EXPECT_TRUE(field->isFocused());
    Type("!");
    EXPECT_EQ(field->text(), "3.5!");
}

TEST_F(InputFieldTest, EscapeRestoresTheTextTheEditBeganWith) {
    // This is the text held when the edit starts, and so what Escape must bring back.
    field->SetText("keep");
    Focus();
    Type("xx");
    Press(KeyCode::Escape);
    EXPECT_EQ(field->text(), "keep");
    // Escape ends the edit as well, and listeners get the restored text, not "keepxx".
    EXPECT_EQ(ended, std::vector<std::string>{"keep"});
    EXPECT_TRUE(submitted.empty());
}

TEST_F(InputFieldTest, PlaceholderShowsOnlyWhileEmpty) {
    EXPECT_TRUE(placeholder->enabled());
    Focus();
    Type("a");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_EQ(label->text(), "a");
    Press(KeyCode::Backspace);
    // The placeholder depends on the text alone: it comes back although the field still has the
    // focus.
    EXPECT_TRUE(placeholder->enabled());
}

TEST_F(InputFieldTest, CaretBlinksAndKeysRelightIt) {
    field->SetCaretBlinkRate(1.0f);  // lit for half a second, dark for half
    Focus();
    EXPECT_TRUE(field->caretVisible());
    // 0.6 s is past the lit half of the one-second cycle.
    engine.StepSeconds(0.6f, DT);
    EXPECT_FALSE(field->caretVisible());
    Type("a");
    // Typing starts the cycle again with the caret lit, so the next 0.6 s ends in the dark half
    // once more.
    EXPECT_TRUE(field->caretVisible());
    engine.StepSeconds(0.6f, DT);
    EXPECT_FALSE(field->caretVisible());
    // About 1.1 s after the key, which is early in the second cycle and so lit.
    engine.StepSeconds(0.5f, DT);
    EXPECT_TRUE(field->caretVisible());
}

TEST_F(InputFieldTest, PressPutsTheCaretAndDragSelects) {
    field->SetText("abcdef");
    Step();  // drawn once
    // Character positions are measured from the drawn text; if the two ends coincide, the presses
    // below would prove nothing.
    ASSERT_GT(field->CaretScreenX(6), field->CaretScreenX(0)) << "no font to measure with";
    const float y = 960;
    const float start = field->CaretScreenX(0);
    // One pixel right of the first character's edge, so the nearest caret place is 0.
    InputInjector::PointerDown({start + 1, y});
    Step();
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->caretPosition(), 0);
    const float third = field->CaretScreenX(3);
    InputInjector::PointerMove({third, y});
    Step();
    // Past the last character, so the selection runs from the press at 0 to the end of the text.
    InputInjector::PointerMove({735, y});
    Step();
    InputInjector::PointerUp({735, y});
    Step();
    EXPECT_EQ(field->buffer().SelectedText(), "abcdef");
    // A press in the middle puts the caret between the characters there.
    Click({third, y});
    EXPECT_EQ(field->caretPosition(), 3);
    EXPECT_FALSE(field->buffer().HasSelection());
}

}  // namespace
}  // namespace engine
