// The keyboard of a desktop player on the game as it ships: the back key (Esc), P and Space,
// F1 and Ctrl+Q, and the debug panel's button, all through injected keys and taps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/i18n/Tr.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Text.h"
#include "framework/scene/DoubleExitGameBehaviour.h"
#include "framework/ui/PopUIView.h"
#include "framework/ui/UIMgrBehaviour.h"
#include "framework/ui/overlays/TipBehaviour.h"
#include "framework/ui/overlays/TipsMgr.h"
#include "framework/ui/overlays/TipsPanelUIView.h"
#include "game/screens/GameKeysBehaviour.h"
#include "game/screens/HelpUIView.h"
#include "game/startup/StartupSettings.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "game_flow_fixture.h"

namespace {

using engine::KeyCode;
using flowtest::GameFlowTest;
using flowtest::Ids;

// Adds key presses to the end-to-end game fixture, along with probes for the pause, the quit
// confirmation and the toasts. Tests press a key, check the state it changes at once, and call
// Settle() when the next input should meet a popup that has finished opening or closing.
class DesktopKeysTest : public GameFlowTest {
protected:
    // Down and up are injected together and two frames follow, so the answer to the key can be
    // checked on return, though a popup may still be moving.
    void Press(KeyCode key) {
        engine::InputInjector::KeyDown(key);
        engine::InputInjector::KeyUp(key);
        StepFrames(2);
    }
    // Unlike Press(), this steps a frame while both keys are held, so Q is seen with Control down.
    // Q is released first for the same reason.
    void PressCtrlQ() {
        engine::InputInjector::KeyDown(KeyCode::LeftControl);
        engine::InputInjector::KeyDown(KeyCode::Q);
        StepFrames(1);
        engine::InputInjector::KeyUp(KeyCode::Q);
        engine::InputInjector::KeyUp(KeyCode::LeftControl);
        StepFrames(1);
    }

    // The assertions in here end only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    void StartLevelOne() {
        SkipTutorial();
        StartGame();
        ASSERT_NO_FATAL_FAILURE(OpenLevelFromList(1));
    }

    bool ClockRuns() const { return Hud() && !Hud()->ClockPaused(); }
    // A stopped clock alone is not a pause: the help and the quit confirmation stop it too,
    // without the setting view.
    bool Paused() const { return Shown(Ids::SETTING_VIEW) && Hud()->ClockPaused(); }
    // Settled: the popup's opening or closing has run.
    void Settle() { StepSeconds(0.5f); }

    // The confirmation panel lives with the global overlays, not with the game's screens.
    static Vudura::UIMgr* Overlays() {
        // The first live manager that knows the tips panel is taken. With none, the result is
        // null, which Asking() reads as no question and PanelButton() passes on as a null button.
        for (Vudura::UIMgrBehaviour* manager : Vudura::UIMgrBehaviour::Live())
            if (manager->UIMgrObj() && manager->UIMgrObj()->GetUIView(Ids::TIPSPANEL_VIEW)) return manager->UIMgrObj();
        return nullptr;
    }
    bool Asking() const { return Overlays() && Overlays()->IsShow(Ids::TIPSPANEL_VIEW); }
    engine::GameObject* PanelButton(const std::string& path) const {
        auto view = Overlays() ? Overlays()->GetUIView(Ids::TIPSPANEL_VIEW) : nullptr;
        return view ? view->FindChildObject(path) : nullptr;
    }

    static std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        // Tips whose object is gone or that carry no text are skipped, so an empty result means no
        // readable toast is up.
        for (const auto& tip : Vudura::TipsMgr::Ins().Showing())
            if (tip.Get() && tip.Get()->text()) texts.push_back(tip.Get()->text()->text());
        return texts;
    }
};

TEST_F(DesktopKeysTest, EscPausesALevelAndResumesItButNeverQuitsFromIt) {
    ASSERT_NO_FATAL_FAILURE(StartLevelOne());
    Press(KeyCode::Escape);
    EXPECT_TRUE(Paused());
    Settle();
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown(Ids::SETTING_VIEW));
    EXPECT_TRUE(ClockRuns());
    // Presses in quick succession, as a player hammering the key: pause, resume, pause.
    for (int i = 0; i < 3; ++i) Press(KeyCode::Escape);
    // Three presses are an odd number, so starting from a running clock they end in a pause.
    EXPECT_FALSE(Engine().QuitRequested());
    EXPECT_TRUE(Paused());
    // The hall test below sees its toast 0.45 s after the press, so a toast caused here would have
    // had time to appear.
    StepSeconds(0.6f);
    EXPECT_TRUE(Toasts().empty()) << "no quit toast over the board";
    // LevelRunning() is false while the clock is paused, so the pause left by the third press has
    // to be accepted separately.
    EXPECT_TRUE(LevelRunning(1) || Paused());
}

TEST_F(DesktopKeysTest, EscClosesThePopupOnTopThenArmsTheQuitOnlyAtTheHall) {
    SkipTutorial();
    StartGame();
    ASSERT_TRUE(TapControl(Ids::GAME_HALL_VIEW, "startGameBtn", [this] { return Shown(Ids::GAME_CHAPTER_OPTION); }));
    Settle();
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown(Ids::GAME_CHAPTER_OPTION));
    EXPECT_TRUE(Shown(Ids::GAME_HALL_VIEW));
    StepSeconds(0.6f);
    EXPECT_TRUE(Toasts().empty()) << "closing the list is not a first press";
    // The first press with nothing open over the hall: it shows the toast and does not quit. The
    // press that closed the list must not have counted, or this one would already end the game.
    Press(KeyCode::Escape);
    EXPECT_FALSE(Engine().QuitRequested());
    StepSeconds(0.45f);
    EXPECT_EQ(Toasts(), std::vector<std::string>{engine::Tr(Vudura::DoubleExitGameBehaviour::AGAIN_TOAST)});
    // This comes about half a second after the first press, two frames plus 0.45 s, while the
    // toast is still showing.
    Press(KeyCode::Escape);
    EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(DesktopKeysTest, EscLeavesALostLevelForTheHall) {
    ASSERT_NO_FATAL_FAILURE(StartLevelOne());
    // Forces the loss by setting the clock through its event, so the test need not wait out the
    // level's real time.
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(1)});
    ASSERT_TRUE(StepUntil([this] { return Shown(Ids::GAME_FAILED_VIEW); }));
    Settle();
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown(Ids::GAME_FAILED_VIEW));
    EXPECT_TRUE(Shown(Ids::GAME_HALL_VIEW));
    // One press has to close both the failure popup and the game screen under it.
    EXPECT_FALSE(Shown(Ids::TEST_GAME_MAIN_VIEW));
    EXPECT_FALSE(Engine().QuitRequested());
}

// Joins the keyboard fixture with a key parameter, so each test written for it runs once for every
// key in the list below.
class PauseKeyTest : public DesktopKeysTest, public ::testing::WithParamInterface<KeyCode> {};

TEST_P(PauseKeyTest, PausesALevelAndResumesIt) {
    ASSERT_NO_FATAL_FAILURE(StartLevelOne());
    Press(GetParam());
    EXPECT_TRUE(Paused());
    Settle();
    // The same key both opens and closes the pause; Settle() lets the popup finish opening before
    // the second press.
    Press(GetParam());
    EXPECT_FALSE(Shown(Ids::SETTING_VIEW));
    EXPECT_TRUE(ClockRuns());
    // Esc resumes a pause the key opened as well.
    Press(GetParam());
    Settle();
    Press(KeyCode::Escape);
    EXPECT_TRUE(ClockRuns());
}

// Esc is left out because it also closes popups and quits from the hall, and has tests of its own.
INSTANTIATE_TEST_SUITE_P(Keys, PauseKeyTest, ::testing::Values(KeyCode::P, KeyCode::Space));

TEST_F(DesktopKeysTest, PauseKeysDoNothingAtTheHall) {
    SkipTutorial();
    StartGame();
    Press(KeyCode::P);
    Press(KeyCode::Space);
    // Comparing the whole list, not just the hall, also fails if a key opened the pause or another
    // of the fixture's listed screens.
    EXPECT_EQ(ShownScreens(), std::vector<int>{Ids::GAME_HALL_VIEW});
}

TEST_F(DesktopKeysTest, F1ShowsTheControlsAndHoldsTheClockUntilClosed) {
    ASSERT_NO_FATAL_FAILURE(StartLevelOne());
    Press(KeyCode::F1);
    ASSERT_TRUE(Shown(Ids::HELP_VIEW));
    EXPECT_TRUE(Hud()->ClockPaused());
    auto help = Screens()->GetUIView(Ids::HELP_VIEW);
    auto* actions = help->FindChildComponent<engine::Text>("Window/Actions");
    ASSERT_NE(actions, nullptr);
    // Each action's translated name must occur somewhere in the text. The key descriptions, held
    // in how, are not compared.
    for (const auto& [action, how] : game::HelpUIView::Controls())
        EXPECT_NE(actions->text().find(engine::Tr(action)), std::string::npos) << action;
    Settle();
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown(Ids::HELP_VIEW));
    EXPECT_TRUE(ClockRuns());
    EXPECT_FALSE(Shown(Ids::SETTING_VIEW)) << "closing the help is not a pause";

    // Over the pause, the help leaves the clock stopped when it closes.
    Press(KeyCode::P);
    Settle();
    Press(KeyCode::F1);
    Settle();
    // F1 closes the help as well as opening it. The clock must stay stopped here because the pause
    // underneath still holds it, whereas closing the help over a running level starts it again.
    Press(KeyCode::F1);
    EXPECT_FALSE(Shown(Ids::HELP_VIEW));
    EXPECT_TRUE(Paused());
}

TEST_F(DesktopKeysTest, CtrlQAtTheHallQuitsAtOnce) {
    SkipTutorial();
    StartGame();
    // No level is in play, so there is nothing to confirm and the quit is requested without a
    // question.
    PressCtrlQ();
    EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(DesktopKeysTest, CtrlQInALevelAsksFirstAndACancelResumes) {
    ASSERT_NO_FATAL_FAILURE(StartLevelOne());
    PressCtrlQ();
    EXPECT_FALSE(Engine().QuitRequested());
    ASSERT_TRUE(Asking());
    EXPECT_TRUE(Hud()->ClockPaused()) << "the level waits while the player decides";
    Settle();
    // Esc answers the question with a cancel; it must neither quit nor open the pause in its
    // place.
    Press(KeyCode::Escape);
    EXPECT_FALSE(Asking());
    EXPECT_TRUE(ClockRuns());
    EXPECT_FALSE(Engine().QuitRequested());

    PressCtrlQ();
    ASSERT_TRUE(Asking());
    // The button is looked up again on each step, so the tap waits until the panel has stopped
    // moving and the button can be pressed.
    ASSERT_TRUE(Tap([this] { return PanelButton(Vudura::TipsPanelUIView::BTN_CONFIG); },
                    [this] { return Engine().QuitRequested(); }, "the quit button"));
}

TEST_F(DesktopKeysTest, ASecondCtrlQConfirmsTheQuit) {
    ASSERT_NO_FATAL_FAILURE(StartLevelOne());
    PressCtrlQ();
    ASSERT_TRUE(Asking());
    // There is no Settle() before this, so the second press also has to work while the panel may
    // still be opening.
    PressCtrlQ();
    EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(DesktopKeysTest, KeysTypedIntoTheDebugPanelStayThere) {
    // The settings file is written before StartLevelOne() starts the game, so the run begins with
    // the panel on offer.
    EnableDebugPanel();
    ASSERT_NO_FATAL_FAILURE(StartLevelOne());
    ASSERT_TRUE(TapControl(Ids::TEST_GAME_MAIN_VIEW, "GMBtn", [this] { return Shown(Ids::GM_VIEW); }));
    auto* field = Control<engine::InputField>(Ids::GM_VIEW, "RotateSpeed");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(Tap([field] { return field->gameObject(); }, [field] { return field->isFocused(); }, "a field"));
    Press(KeyCode::P);
    // This Esc is spent on leaving the field. Three presses are needed in all: one for the field,
    // one for the panel and one for the pause. If the first also closed the panel, the second
    // would pause and fail the check below.
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown(Ids::SETTING_VIEW));
    EXPECT_TRUE(ClockRuns());
    // With the field left, Esc closes the panel before it pauses.
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown(Ids::GM_VIEW));
    EXPECT_FALSE(Shown(Ids::SETTING_VIEW));
    Press(KeyCode::Escape);
    EXPECT_TRUE(Paused());
}

TEST_F(DesktopKeysTest, TheDebugPanelSitsBelowTheTimeBar) {
    EnableDebugPanel();
    ASSERT_NO_FATAL_FAILURE(StartLevelOne());
    ASSERT_TRUE(TapControl(Ids::TEST_GAME_MAIN_VIEW, "GMBtn", [this] { return Shown(Ids::GM_VIEW); }));
    auto* bar = engine::RectTransform::Of(Control(Ids::TEST_GAME_MAIN_VIEW, "TimeSlider"));
    auto panel = Screens()->GetUIView(Ids::GM_VIEW);
    auto* title = engine::RectTransform::Of(panel->FindChildObject("Panel/Title"));
    auto* whole = engine::RectTransform::Of(panel->FindChildObject("Panel"));
    ASSERT_TRUE(bar && title && whole);
    // Screen pixels, y up: the panel starts below the bar and ends on the screen.
    EXPECT_LE(whole->GetScreenRect().Top(), bar->GetScreenRect().Bottom());
    // The title is checked apart from the panel because a child's rectangle can reach beyond its
    // parent's.
    EXPECT_LE(title->GetScreenRect().Top(), bar->GetScreenRect().Bottom());
    EXPECT_GE(whole->GetScreenRect().Bottom(), 0.0f);
}

// How the run was started, and whether a level shows the debug panel's button.
struct DebugCase {
    // Written to the file exactly as given, so a case can hold a value of the wrong type.
    const char* settings;  // the player's settings file, or null for none
    bool commandLine;      // --debug
    bool shown;
};

class DebugButtonTest : public DesktopKeysTest, public ::testing::WithParamInterface<DebugCase> {
protected:
    // The command-line flag is set through a static call and is not tied to the fixture, so it is
    // cleared here to keep a debugging case from affecting later tests.
    void TearDown() override {
        game::StartupSettings::SetDebugFromCommandLine(false);
        DesktopKeysTest::TearDown();
    }
};

TEST_P(DebugButtonTest, ShowsOnlyInARunStartedForDebugging) {
    const DebugCase c = GetParam();
    if (c.settings) {
        std::filesystem::create_directories(DataDir() + "/Config");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game starts. A null setting skips this and leaves the data folder without a settings
        // file.
        std::ofstream(DataDir() + "/Config/settings.json") << c.settings;
    }
    game::StartupSettings::SetDebugFromCommandLine(c.commandLine);
    ASSERT_NO_FATAL_FAILURE(StartLevelOne());
    engine::GameObject* button = Control(Ids::TEST_GAME_MAIN_VIEW, "GMBtn");
    // The button exists in every case; only whether it is active differs.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->activeInHierarchy(), c.shown);
    // An inactive button must also offer no point to tap.
    EXPECT_EQ(game::TapWatch::PointOf(button).has_value(), c.shown);
}

// Without a file or flag the button stays hidden. Only a real true in the file shows it, not the
// string "yes", and the command line shows it even when the file says false.
INSTANTIATE_TEST_SUITE_P(Runs, DebugButtonTest,
                         ::testing::Values(DebugCase{nullptr, false, false}, DebugCase{R"({"debug": false})", false, false},
                                           DebugCase{R"({"debug": "yes"})", false, false},
                                           DebugCase{R"({"debug": true})", false, true},
                                           DebugCase{nullptr, true, true},
                                           DebugCase{R"({"debug": false})", true, true}));

}  // namespace
