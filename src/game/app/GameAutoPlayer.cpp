/*
 * Plays the game through its own screens with injected taps and drags: the tutorial if it is due,
 * then the asked range of levels. Play clears the old outcome and starts Run, which starts one
 * sub-routine after another and waits on its handle. Sub-routines return nothing; a problem goes
 * into m_failure through Fail, and the caller checks Failed() before going on. Clearing a board is
 * left to a BoardAutoPlayer that PlayBoard adds and destroys again. With m_snapshot set, the run
 * also makes detours to have pictures taken.
 */
#include "game/app/GameAutoPlayer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/render2d/ScreenRect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/RectTransform.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIViewIDConstants.h"
#include "game/app/BoardAutoPlayer.h"
#include "game/app/TapWatch.h"
#include "game/core/Card3D.h"
#include "game/core/Card3DGuide.h"
#include "game/core/Card3DMgr.h"
#include "game/core/DynamicData.h"
#include "game/core/GuiderConstants.h"
#include "game/core/GuiderController.h"
#include "game/core/RayCastHitControl.h"
#include "game/progress/LocalDataMgr.h"
#include "game/screens/BarrierOptionItemView.h"
#include "game/screens/ChapterOptionUIView.h"
#include "game/screens/GameVictoryUIView.h"
#include "game/screens/TestGameMainUIView.h"
#include "game/screens/ViewControls.h"
#include "game/startup/Startup.h"

namespace game {
namespace {

using Ids = Vudura::UIViewIDConstants;

// Sub-routines are started into a named handle and awaited as such: g++ 12 destroys a temporary
// of a co_await expression twice when it owns resources (the captures of these lambdas do).

// A wait that also ends when `seconds` of unscaled time have passed; the caller checks the
// condition again to tell the two apart.
engine::WaitUntil Within(float seconds, std::function<bool()> condition) {
    // The deadline is fixed when the wait is built, not when it is awaited, so build it just
    // before its co_await. Unscaled time keeps the limit the same when the time scale is changed,
    // as TourFailure does.
    const float deadline = engine::Time::unscaledTime() + seconds;
    return engine::WaitUntil{[condition = std::move(condition), deadline] {
        return condition() || engine::Time::unscaledTime() > deadline;
    }};
}

// Longest wait for the level list to come to rest (a scroll runs well under a second).
constexpr int SETTLE_FRAMES = 240;

// Screen points scale with the window: the drags below were tuned on a 540-pixel-wide one.
float PixelScale() { return engine::Screen::width() > 0 ? float(engine::Screen::width()) / 540.0f : 1.0f; }

// The level list's items whose middle is inside the list's view (locked ones included: their
// lock covers the button).
void CollectItems(const engine::Transform* at, const engine::ScreenRect& view, std::vector<BarrierOptionItemView*>& out) {
    // An inactive object hides its whole subtree from the search, and the search does not go below
    // an item once it has found one.
    if (!at || !at->gameObject()->activeInHierarchy()) return;
    if (auto* item = at->gameObject()->GetComponent<BarrierOptionItemView>()) {
        const auto* rect = item->gameObject()->GetComponent<engine::RectTransform>();
        // The middle decides: an item cut off at the edge still counts while its centre is inside,
        // so its centre can be reached by a tap.
        if (rect && view.Contains(rect->GetScreenRect().Centre())) out.push_back(item);
        return;
    }
    for (int i = 0; i < at->childCount(); ++i) CollectItems(at->GetChild(i), view, out);
}

}  // namespace

// The old failure and results must go before Run starts, since a leftover failure would end the
// new run at once. Both level numbers are included: 3 to 5 plays three levels, while a first level
// above the last plays none and still ends by calling the finish handler.
void GameAutoPlayer::Play(int firstLevel, int lastLevel, LevelHandler onLevel, FinishHandler onFinished) {
    m_firstLevel = firstLevel;
    m_lastLevel = lastLevel;
    m_onLevel = std::move(onLevel);
    m_onFinished = std::move(onFinished);
    m_finished = false;
    m_failure.clear();
    m_results.clear();
    StartRoutine(Run(), "GameAutoPlayer");
}

// Keeps the first reason, as later ones tend to follow from it. It stops nothing by itself: the
// routine that calls it has to return, and its callers have to check.
void GameAutoPlayer::Fail(std::string reason) {
    if (m_failure.empty()) m_failure = std::move(reason);
}

// Asked twice a frame while a board plays (has it been won or lost?).
Vudura::UIMgr* GameAutoPlayer::Screens() const { return Startup::Screens(m_screensHost); }

// Without a screen manager this is false, so a wait for a view to be gone, written as !Shown, is
// met in that case too.
bool GameAutoPlayer::Shown(int viewId) const {
    Vudura::UIMgr* screens = Screens();
    return screens && screens->IsShow(viewId);
}

// The shared pointer is let go on return and the root does not keep the view alive. That is why
// the routines pass lambdas that look it up again rather than a stored root.
engine::GameObject* GameAutoPlayer::ViewRoot(int viewId) const {
    Vudura::UIMgr* screens = Screens();
    std::shared_ptr<Vudura::UIView> view = screens ? screens->GetUIView(viewId) : nullptr;
    return view ? view->ViewRoot() : nullptr;
}

TestGameMainUIView* GameAutoPlayer::Hud() const {
    Vudura::UIMgr* screens = Screens();
    return dynamic_cast<TestGameMainUIView*>(screens ? screens->GetUIView(Ids::TEST_GAME_MAIN_VIEW).get() : nullptr);
}

engine::GameObject* GameAutoPlayer::ViewControl(int viewId, const std::string& key) const {
    Vudura::UIMgr* screens = Screens();
    std::shared_ptr<Vudura::UIView> view = screens ? screens->GetUIView(viewId) : nullptr;
    return view ? game::ViewControl<engine::GameObject>(ViewReferences(*view), key) : nullptr;
}

// Taps an object until the game answers, three times at most. Both functions are asked again while
// waiting, so the object may appear late or be replaced. If the answer already holds on entry,
// nothing is tapped and this counts as success; choose a condition that is false beforehand.
engine::Routine GameAutoPlayer::Tap(std::function<engine::GameObject*()> object, std::function<bool()> answered,
                                    std::string what) {
    constexpr int ATTEMPTS = 3;
    for (int attempt = 0; attempt < ATTEMPTS && !answered(); ++attempt) {
        TapWatch watch;
        bool ready = false;
        // The lambda refers to locals of this coroutine, which stay alive in its frame until the
        // wait is over. Setting ready inside it tells a tappable object from a timeout without
        // asking the watch a second time.
        engine::WaitUntil wait = Within(SCREEN_TIMEOUT, [&] { return ready = watch.Ready(object()); });
        co_await wait;
        if (!ready) {
            Fail("cannot tap " + what);
            co_return;
        }
        engine::InputInjector::Tap(watch.Point());
        // The answer gets its full time before another attempt. Some buttons work as toggles, such
        // as the debug panel's, and a hasty second tap would undo the first.
        engine::WaitUntil done = Within(SCREEN_TIMEOUT, answered);
        co_await done;
    }
    if (!answered()) Fail(what + " did nothing");
}

// Moves a held pointer by one step per frame until answered, for up to 120 moves and three
// attempts. The step is given in pixels of a 540-wide window: 8 becomes 16 on a 1080-wide one, so
// a full attempt covers the same share of the width.
engine::Routine GameAutoPlayer::Drag(glm::vec2 step, std::function<bool()> answered, std::string what) {
    const glm::vec2 from(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.45f);
    step *= PixelScale();
    constexpr int MOVES = 120;
    for (int attempt = 0; attempt < 3 && !answered(); ++attempt) {
        engine::InputInjector::PointerDown(from);
        co_await engine::NextFrame{};
        int i = 1;
        for (; i <= MOVES && !answered(); ++i) {
            engine::InputInjector::PointerMove(from + step * float(i));
            co_await engine::NextFrame{};
        }
        // By now i is one past the last move made, so the pointer is lifted one step further on:
        // answered after move 5, it goes up at step 6. The answer may also come after the release,
        // hence the wait of up to a second before pressing again.
        engine::InputInjector::PointerUp(from + step * float(i));
        engine::WaitUntil settled = Within(1.0f, answered);
        co_await settled;
    }
    if (!answered()) Fail(what + " did not turn the board far enough");
}

// Sub-routines run strictly one at a time, sharing one handle. Failures leave the loop by its
// condition or a break and do not return, so the end of this routine is reached and the finish
// handler hears of them too.
engine::Routine GameAutoPlayer::Run() {
    engine::RoutineHandle sub;
    engine::WaitUntil hall = Within(SCREEN_TIMEOUT, [this] { return Shown(Ids::GAME_HALL_VIEW); });
    co_await hall;
    if (!Shown(Ids::GAME_HALL_VIEW)) Fail("the hall never showed");
    if (m_snapshot && !Failed()) {
        sub = StartRoutine(Snap("hall", 1.5f));
        co_await sub;
    }

    bool inLevel = false;
    if (!Failed() && LocalDataMgr::Ins().IsInGuider()) {
        sub = StartRoutine(PlayTutorial());
        co_await sub;
        // The tutorial ends in level 1 with its clock running.
        inLevel = !Failed();
    }

    // The inner lambda keeps the bare key pointer and runs long after this call, so pass string
    // literals, not the text of a temporary string.
    auto victoryControl = [this](const char* key) {
        return [this, key] { return ViewControl(Ids::GAME_VICTORY_VIEW, key); };
    };
    for (int level = m_firstLevel; level <= m_lastLevel && !Failed(); ++level) {
        // Asked for levels 3 and 4 after a tutorial that ended in level 1, the run goes back to
        // the hall, opens 3 from the list, and reaches 4 through the victory screen. The level
        // number must already be the new one when the victory screen has gone, or the run takes
        // the way through the hall here as well.
        if (inLevel && DynamicData::Ins().LevelID() != level) {
            sub = StartRoutine(BackToHall());
            co_await sub;
            inLevel = false;
        }
        if (!inLevel && !Failed()) {
            sub = StartRoutine(OpenLevelFromHall(level));
            co_await sub;
        }
        if (Failed()) break;
        sub = StartRoutine(PlayBoard(level));
        co_await sub;
        if (Failed()) break;

        // A picture run leaves its last victory screen by starting one more level and losing it on
        // purpose, so that the failure popup is seen; this takes the place of the menu button.
        if (m_snapshot && level == m_lastLevel) {
            sub = StartRoutine(TourFailure());
            co_await sub;
        } else if (level < m_lastLevel) {
            // The victory screen's own way on: it starts the next level.
            sub = StartRoutine(Tap(victoryControl("NextLevellBtn"), [this] { return !Shown(Ids::GAME_VICTORY_VIEW); },
                                   "the victory screen's next level"));
            co_await sub;
            inLevel = true;
        } else {
            sub = StartRoutine(Tap(victoryControl("MenuBtn"), [this] { return Shown(Ids::GAME_HALL_VIEW); },
                                   "the victory screen's menu button"));
            co_await sub;
        }
    }

    // Set before the handler is called, so a handler that looks at the run's state finds it
    // finished.
    m_finished = true;
    if (m_onFinished) m_onFinished(!Failed(), m_failure);
}

// While the tutorial is due, the hall's start button leads into the guide and not to the level
// list. From there the loop acts on whichever step the game says it is at, and does not count
// steps itself, so a tap or drag without effect is simply tried again.
engine::Routine GameAutoPlayer::PlayTutorial() {
    engine::RoutineHandle sub;
    auto guide = [this]() -> Card3DGuide* {
        engine::GameObject* root = ViewRoot(Ids::TEST_GAME_MAIN_VIEW);
        return root ? root->GetComponentInChildren<Card3DGuide>(true) : nullptr;
    };
    auto step = [] { return DynamicData::Ins().GuideStepIndex; };
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::GAME_HALL_VIEW, "startGameBtn"); },
                           [guide] { return guide() && guide()->InGuide(); }, "the hall's start button"));
    co_await sub;
    if (Failed()) co_return;
    m_playedTutorial = true;
    // One limit for the whole tutorial, the time spent on pictures included. It is looked at
    // between actions, so a drag already under way is finished first.
    const float deadline = engine::Time::unscaledTime() + TUTORIAL_TIMEOUT;
    int lastSnapped = 0;

    while (!Failed() && step() != GuiderConstants::FINISH_STEP) {
        if (engine::Time::unscaledTime() > deadline) {
            Fail("the tutorial did not end");
            co_return;
        }
        const int at = step();
        // The loop may pass many times through one step; remembering the last one gives a single
        // picture per step.
        if (m_snapshot && at != lastSnapped) {
            lastSnapped = at;
            sub = StartRoutine(Snap("tutorial_step" + std::to_string(at), 1.2f));
            co_await sub;
        }
        if (at == GuiderConstants::SIDEWAYS_STEP || at == GuiderConstants::TILT_STEP) {
            const glm::vec2 drag = at == GuiderConstants::SIDEWAYS_STEP ? glm::vec2(8.0f, 0.0f) : glm::vec2(0.0f, 6.0f);
            sub = StartRoutine(Drag(drag, [step, at] { return step() != at; }, "tutorial step " + std::to_string(at)));
            co_await sub;
            continue;
        }
        // A pair step: the guide lets only its pair be picked; tap each one a ray reaches that is
        // not picked already.
        Card3DMgr* board = guide() ? guide()->Board() : nullptr;
        RayCastHitControl* selection = Hud() ? Hud()->SelectionControl() : nullptr;
        engine::GameObject* picked = selection ? selection->FirstSelected() : nullptr;
        // The picked object may be a part of a card, so the card is looked for among its parents.
        // Leaving that card out below makes the second tap go to its partner.
        const Card3D* selected = picked ? picked->GetComponentInParent<Card3D>() : nullptr;
        std::optional<glm::vec2> point;
        if (board) {
            // One layout of the interface for the whole search; let go before the next frame.
            const engine::EventSystem::LayoutHold hold(engine::Engine::Current()->FindService<engine::EventSystem>());
            for (const auto& entry : board->List_AllCard) {
                Card3D* card = board->CardOf(entry.Get());
                // An entry may have no card behind it. A card without a pick point is passed over
                // as well, and the search moves on to the next candidate.
                if (!card || !card->IfCanSelect || card == selected) continue;
                if ((point = BoardAutoPlayer::PickPoint(*card))) break;
            }
        }
        // Nothing can be tapped right now, so try again next frame. Without this wait the loop
        // would spin inside one frame, where the clock stands still and the deadline could not end
        // it.
        if (!point) {
            co_await engine::NextFrame{};
            continue;
        }
        engine::InputInjector::Tap(*point);
        // Gives the game a few frames to take the tap and update the selection; searching at once
        // could choose the same card again.
        for (int i = 0; i < 6; ++i) co_await engine::NextFrame{};
    }
    if (Failed()) co_return;
    // The loop ends on reaching the finish step, before its own picture code sees that step, so
    // the picture is taken here.
    if (m_snapshot) {
        sub = StartRoutine(Snap("tutorial_step" + std::to_string(step()), 1.2f));
        co_await sub;
    }
    sub = StartRoutine(Tap([guide] { return guide() && guide()->Guider() ? guide()->Guider()->guideButtonObj() : nullptr; },
                           [guide] { return !guide() || !guide()->InGuide(); }, "the tutorial's finish button"));
    co_await sub;
}

// Needs the hall on screen and returns once the level list has closed. The lambdas below find the
// list and its items anew each time they are called, because cells are reused as the list scrolls.
engine::Routine GameAutoPlayer::OpenLevelFromHall(int level) {
    engine::RoutineHandle sub;
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::GAME_HALL_VIEW, "startGameBtn"); },
                           [this] { return Shown(Ids::GAME_CHAPTER_OPTION); }, "the hall's start button"));
    co_await sub;
    if (Failed()) co_return;

    auto list = [this]() -> engine::LoopScrollList* {
        engine::GameObject* root = ViewRoot(Ids::GAME_CHAPTER_OPTION);
        return root ? root->GetComponentInChildren<engine::LoopScrollList>(false) : nullptr;
    };
    auto items = [list] {
        std::vector<BarrierOptionItemView*> shown;
        engine::LoopScrollList* scroller = list();
        auto* view = scroller ? scroller->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
        if (view) CollectItems(scroller->transform(), view->GetScreenRect(), shown);
        return shown;
    };
    auto itemFor = [items, level]() -> BarrierOptionItemView* {
        for (BarrierOptionItemView* item : items())
            if (item->LevelId() == level) return item;
        return nullptr;
    };

    if (m_snapshot && !m_snappedList) {
        m_snappedList = true;
        sub = StartRoutine(Snap("level_list"));
        co_await sub;
    }

    // The list scrolls on its own as it opens (to bring the frontier's line up): an item seen
    // before it stops may be scrolled away, its cell handed to another level, by the time of the
    // tap. So look only at a list that has come to rest.
    auto settle = [list]() -> engine::Routine {
        // NaN equals nothing, so the first frame cannot count as still: offsets 40, 40, 40 give
        // counts of 0, 1, 2. A missing list or a drag puts the count back to zero. Running out of
        // frames is no failure; the search below just goes ahead.
        float last = std::numeric_limits<float>::quiet_NaN();
        for (int still = 0, frames = 0; still < TapWatch::STILL_FRAMES && frames < SETTLE_FRAMES; ++frames) {
            engine::LoopScrollList* scroller = list();
            const float offset = scroller ? scroller->scrollOffset() : last;
            still = offset == last && scroller && !scroller->isDragging() ? still + 1 : 0;
            last = offset;
            co_await engine::NextFrame{};
        }
    };
    // The lambda must stay a named local while its routine runs: what it captures lives in the
    // lambda object, not in the coroutine's frame, and a temporary one would be gone after the
    // first suspension.
    sub = StartRoutine(settle());
    co_await sub;

    // Scroll the list as a finger would until the level's item is in view.
    for (int drags = 0; drags < 60 && !itemFor(); ++drags) {
        const std::vector<BarrierOptionItemView*> shown = items();
        engine::LoopScrollList* scroller = list();
        auto* rect = scroller ? scroller->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
        if (shown.empty() || !rect) {
            co_await engine::NextFrame{};
            continue;
        }
        // The highest level in view decides the way. With 7 to 12 showing, 20 lies further down
        // and 3 further up; a level not above the highest and not in view must be above.
        int highest = INT_MIN;
        for (BarrierOptionItemView* item : shown) highest = std::max(highest, item->LevelId());
        const glm::vec2 centre = rect->GetScreenRect().Centre();
        // Later levels lie further down the list: a finger moving up brings them in.
        const float direction = level > highest ? 1.0f : -1.0f;
        const float reach = 120.0f * PixelScale();
        engine::InputInjector::PointerDown(centre - glm::vec2(0.0f, reach * direction));
        co_await engine::NextFrame{};
        for (int i = 1; i <= 10; ++i) {
            // Runs from one side of the centre to the other in ten equal moves: the factor is -0.8
            // at i = 1, 0 at 5 and 1 at 10. With a reach of 120 pixels the whole drag is 240 long.
            engine::InputInjector::PointerMove(centre + glm::vec2(0.0f, reach * direction * (i / 5.0f - 1.0f)));
            co_await engine::NextFrame{};
        }
        engine::InputInjector::PointerUp(centre + glm::vec2(0.0f, reach * direction));
        sub = StartRoutine(settle());
        co_await sub;
    }
    // Looked up once more, since the loop may also have ended by using up its drags. The pointer
    // is used before the next wait, while the cell still shows this level.
    BarrierOptionItemView* item = itemFor();
    if (!item) {
        Fail("level " + std::to_string(level) + " is not in the level list");
        co_return;
    }
    if (item->State() == LocalDataMgr::STATE_NOT_PASSED) {
        Fail("level " + std::to_string(level) + " is locked: win the levels before it first");
        co_return;
    }
    // Found again every frame: a cell shows whichever level the list hands it.
    sub = StartRoutine(Tap([itemFor] {
                           BarrierOptionItemView* shown = itemFor();
                           return shown ? shown->eventImg : nullptr;
                       },
                           [this] { return !Shown(Ids::GAME_CHAPTER_OPTION); },
                           "level " + std::to_string(level) + " in the level list"));
    co_await sub;
}

// Leaves a level in progress through its settings popup. The level is given up and no result is
// recorded for it.
engine::Routine GameAutoPlayer::BackToHall() {
    engine::RoutineHandle sub;
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::TEST_GAME_MAIN_VIEW, "SettingBtn"); },
                           [this] { return Shown(Ids::SETTING_VIEW); }, "the settings button"));
    co_await sub;
    if (Failed()) co_return;
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::SETTING_VIEW, "MenuBtn"); },
                           [this] { return Shown(Ids::GAME_HALL_VIEW); }, "the settings' back-to-hall button"));
    co_await sub;
}

// Lets animations settle in real time, whatever the time scale. The name is taken by value because
// the routine outlives the temporary strings that callers build for it.
engine::Routine GameAutoPlayer::Snap(std::string name, float settleSeconds) {
    engine::WaitForSecondsRealtime settle{settleSeconds};
    co_await settle;
    if (m_snapshot) m_snapshot(name);
    // The picture is taken as the next frame is drawn.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
}

// Opens and closes the panels over a running level, and must leave them closed so that the taps on
// the board that follow are not covered.
engine::Routine GameAutoPlayer::TourPanels() {
    engine::RoutineHandle sub;
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::TEST_GAME_MAIN_VIEW, "SettingBtn"); },
                           [this] { return Shown(Ids::SETTING_VIEW); }, "the settings button"));
    co_await sub;
    if (Failed()) co_return;
    sub = StartRoutine(Snap("settings"));
    co_await sub;
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::SETTING_VIEW, "ExitBtn"); },
                           [this] { return !Shown(Ids::SETTING_VIEW); }, "the settings' resume button"));
    co_await sub;
    if (Failed()) co_return;
    // The debug panel is there only in a run started with --debug (or the "debug" setting).
    engine::GameObject* gm = ViewControl(Ids::TEST_GAME_MAIN_VIEW, "GMBtn");
    // No debug button is an ordinary case, so the tour ends here without a failure.
    if (!gm || !gm->activeInHierarchy()) co_return;
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::TEST_GAME_MAIN_VIEW, "GMBtn"); },
                           [this] { return Shown(Ids::GM_VIEW); }, "the debug panel button"));
    co_await sub;
    if (Failed()) co_return;
    sub = StartRoutine(Snap("debug_panel"));
    co_await sub;
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::TEST_GAME_MAIN_VIEW, "GMBtn"); },
                           [this] { return !Shown(Ids::GM_VIEW); }, "the debug panel button"));
    co_await sub;
}

// Runs on the live board before the bot starts, so the pair it takes is gone from the level. The
// screen and control pointers are held across many frames and need the in-game screen to stay
// open.
engine::Routine GameAutoPlayer::TourPlayAids() {
    engine::RoutineHandle sub;
    TestGameMainUIView* hud = Hud();
    RayCastHitControl* control = hud ? hud->SelectionControl() : nullptr;
    if (!control) co_return;
    sub = StartRoutine(Snap("clock"));
    co_await sub;
    auto armed = [] { return DynamicData::Ins().bIsGoldFinger(); };
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::TEST_GAME_MAIN_VIEW, "GoldFingerBtn"); }, armed,
                           "the gold finger button"));
    co_await sub;
    if (Failed()) co_return;
    sub = StartRoutine(Snap("gold_finger"));
    co_await sub;
    // The gold finger is put away again so that the taps below pick cards in the normal way.
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::TEST_GAME_MAIN_VIEW, "GoldFingerBtn"); },
                           [armed] { return !armed(); }, "the gold finger button, to put it away"));
    co_await sub;
    if (Failed()) co_return;
    // The answer here is IsTip turning false. If it is false already, Tap returns at once without
    // touching the button.
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::TEST_GAME_MAIN_VIEW, "HintBtn"); },
                           [control] { return !control->IsTip(); }, "the hint button"));
    co_await sub;
    if (Failed()) co_return;
    sub = StartRoutine(Snap("hint"));
    co_await sub;
    // The hinted pair taken, its time floating up.
    for (const auto& hinted : std::array{control->ShowTipPair()[0], control->ShowTipPair()[1]}) {
        // Both cards were copied into the array before the first tap, so whatever that tap does to
        // the control's own pair cannot change the second target. If one cannot be reached, the
        // rest of the tour is skipped without failing the run.
        const Card3D* card = hinted.Get();
        const std::optional<glm::vec2> at = card ? BoardAutoPlayer::PickPoint(*card) : std::nullopt;
        if (!at) co_return;
        engine::InputInjector::Tap(*at);
        for (int i = 0; i < 4; ++i) co_await engine::NextFrame{};
    }
    sub = StartRoutine(Snap("time_bonus", 0.3f));
    co_await sub;

    // A few seconds short of the end, long enough for the warning to tick, then the time back.
    const float kept = hud->iCurTime;
    constexpr int SHORT_SECONDS = 8;
    const float startedAt = engine::Time::time();
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(SHORT_SECONDS)});
    sub = StartRoutine(Snap("clock_warning", 1.3f));
    co_await sub;
    // Gives back what the clock had, less the game time the picture took: 100 seconds kept and 1.5
    // spent puts it at 98.5. The floor of 1 keeps the clock from being set to zero or below.
    const float spent = engine::Time::time() - startedAt;
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(std::max(1.0f, kept - spent))});
}

// Starts from the victory screen of the last level and ends in the hall, or in the level list if
// that still needed its picture.
engine::Routine GameAutoPlayer::TourFailure() {
    engine::RoutineHandle sub;
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::GAME_VICTORY_VIEW, "NextLevellBtn"); },
                           [this] { return !Shown(Ids::GAME_VICTORY_VIEW); }, "the victory screen's next level"));
    co_await sub;
    if (Failed()) co_return;
    // Nobody plays: the clock runs out, sped up so the wait is short in a window too.
    constexpr float FAST = 20.0f;
    engine::Time::SetTimeScale(FAST);
    // The limit counts unscaled seconds: 600 / 20 adds 30 to the usual timeout, enough for ten
    // minutes on the game's clock.
    engine::WaitUntil lost = Within(SCREEN_TIMEOUT + 600.0f / FAST, [this] { return Shown(Ids::GAME_FAILED_VIEW); });
    co_await lost;
    // The time scale is global, so it is put back before the outcome is looked at; that way the
    // failing path restores it too.
    engine::Time::SetTimeScale(1.0f);
    if (!Shown(Ids::GAME_FAILED_VIEW)) {
        Fail("the clock did not run out");
        co_return;
    }
    sub = StartRoutine(Snap("failure"));
    co_await sub;
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::GAME_FAILED_VIEW, "BackBtn"); },
                           [this] { return Shown(Ids::GAME_HALL_VIEW); }, "the failure popup's back button"));
    co_await sub;
    // The list has had its picture if a level was opened from the hall. A run that went from the
    // tutorial straight on through victory screens has not seen it.
    if (Failed() || m_snappedList) co_return;
    // The level list with the stars just won, if the run has not shown it yet.
    sub = StartRoutine(Tap([this] { return ViewControl(Ids::GAME_HALL_VIEW, "startGameBtn"); },
                           [this] { return Shown(Ids::GAME_CHAPTER_OPTION); }, "the hall's start button"));
    co_await sub;
    m_snappedList = true;
    sub = StartRoutine(Snap("level_list"));
    co_await sub;
}

// Waits for the level to start, lets the bot clear it and records the outcome. Problems found
// before the bot is started end the routine with a failure but without a result, so the level
// handler is not called for them.
engine::Routine GameAutoPlayer::PlayBoard(int level) {
    LevelResult result;
    result.level = level;
    TestGameMainUIView* hud = Hud();
    RayCastHitControl* control = hud ? hud->SelectionControl() : nullptr;
    Card3DMgr* board = control ? control->GetComponent<Card3DMgr>() : nullptr;
    if (!board && hud && hud->ViewRoot()) board = hud->ViewRoot()->GetComponentInChildren<Card3DMgr>(true);
    if (!control || !board) {
        Fail("the in-game screen has no board");
        co_return;
    }
    // The level starts once its blocks are laid out and its clock runs.
    engine::WaitUntil started = Within(SCREEN_TIMEOUT, [&] {
        // The level number is part of the test because blocks may still be there from the level
        // before.
        return Shown(Ids::TEST_GAME_MAIN_VIEW) && DynamicData::Ins().LevelID() == level && !board->List_AllCard.empty() &&
               !hud->ClockPaused();
    });
    co_await started;
    if (board->List_AllCard.empty() || hud->ClockPaused()) {
        Fail("level " + std::to_string(level) + " did not start");
        co_return;
    }

    if (m_snapshot) {
        engine::RoutineHandle sub = StartRoutine(Snap("level_" + std::to_string(level), 1.0f));
        co_await sub;
        // Done once, on the first board of a picture run; later levels get just their own
        // pictures.
        if (!m_touredPanels) {
            m_touredPanels = true;
            sub = StartRoutine(TourPanels());
            co_await sub;
            if (Failed()) co_return;
            sub = StartRoutine(TourPlayAids());
            co_await sub;
            if (Failed()) co_return;
        }
    }

    auto* bot = gameObject()->AddComponent<BoardAutoPlayer>();
    m_boardBot = bot;
    // No handler is passed; the waits below ask the bot's state through m_boardBot, which they
    // check for null in case the bot has gone.
    bot->Play(control, board, nullptr);
    // The board bot gives up by itself on a board it cannot clear, so this wait ends; once it has
    // cleared the board the victory screen has a few seconds to show.
    auto ended = [this] { return Shown(Ids::GAME_VICTORY_VIEW) || Shown(Ids::GAME_FAILED_VIEW); };
    auto cleared = [this] {
        BoardAutoPlayer* board = m_boardBot.Get();
        return board && board->Finished() && board->result()->won;
    };
    engine::WaitUntil over = engine::WaitUntil{[this, ended] {
        return ended() || !m_boardBot.Get() || m_boardBot.Get()->Finished();
    }};
    co_await over;
    // Ends at once if the bot did not clear the board, since no victory screen is to be expected
    // then.
    engine::WaitUntil screen = Within(SCREEN_TIMEOUT, [ended, cleared] { return ended() || !cleared(); });
    co_await screen;
    if (!ended() && cleared()) result.reason = "no victory screen after the last pair";
    if (BoardAutoPlayer* finished = m_boardBot.Get()) {
        if (finished->Finished() && !finished->result()->won) result.reason = "stuck: " + finished->result()->reason;
        engine::Destroy(finished);
    }
    // Comes last so that it replaces a "stuck" reason: once the clock has run out, the bot's
    // trouble with the board is beside the point.
    if (Shown(Ids::GAME_FAILED_VIEW)) result.reason = "time ran out";
    // Read before the wait for the victory screen's buttons, and kept at zero or above for a clock
    // that has just run out.
    result.secondsLeft = std::max(0.0f, hud->iCurTime);

    if (result.reason.empty()) {
        // The stars are counted when the screen opens; wait for its buttons, which stay locked
        // while stars and boxes animate.
        engine::WaitUntil settled = Within(SCREEN_TIMEOUT, [this] {
            engine::GameObject* menu = ViewControl(Ids::GAME_VICTORY_VIEW, "MenuBtn");
            auto* button = menu ? menu->GetComponent<engine::Button>() : nullptr;
            return button && button->IsInteractable() && TapWatch::PointOf(menu);
        });
        co_await settled;
        Vudura::UIMgr* screens = Screens();
        auto victory = std::dynamic_pointer_cast<GameVictoryUIView>(screens ? screens->GetUIView(Ids::GAME_VICTORY_VIEW)
                                                                             : nullptr);
        // The win does not depend on the view: if it is not found, the level still counts as won,
        // with 0 stars.
        result.won = true;
        result.stars = victory ? victory->iStarNum : 0;
        if (m_snapshot) {
            engine::RoutineHandle sub = StartRoutine(Snap("victory_" + std::to_string(level), 1.5f));
            co_await sub;
        }
    }
    // The result is stored and reported before Fail, so the handler hears of a lost level as well
    // before Run stops at it.
    m_results.push_back(result);
    if (m_onLevel) m_onLevel(result);
    if (!result.won) Fail("level " + std::to_string(level) + ": " + result.reason);
}

}  // namespace game
