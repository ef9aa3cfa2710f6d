/*
 * Presses through the hall and the level list and checks what goes out on the buses, when it goes
 * out and what the screens show. A test that needs wins records them first, then builds the
 * screens, shows the hall by notification and opens the list with the start button. Progress
 * decides which items are locked and where the list scrolls, so it comes before the list opens.
 * Timed checks count from just before a tap and compare against the times in the fixture's `sent`
 * log.
 */
#include <string>
#include <vector>

#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/res/Sprite.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/Text.h"
#include "game/core/DynamicData.h"
#include "game/progress/LocalDataMgr.h"
#include "game/screens/BarrierOptionItemView.h"
#include "game/screens/ChapterOptionUIView.h"
#include "game/screens/GameHallUIView.h"
#include "hall_fixture.h"

namespace {

using game::DynamicData;
using game::LocalDataMgr;
using hall_test::Sent;
using Vudura::MessageDef;
using Vudura::UIViewIDConstants;

// These paths follow from the layer names given in the fixture's Build.
constexpr const char* HALL = "Main/Canvas3/GameHallView";
constexpr const char* LIST = "Main/Canvas3/ChapterOptionView";

class HallTest : public hall_test::HallFixture {
protected:
    // Objects are looked up again on each call, so no pointer is kept across a rebuilt view.
    engine::GameObject* Object(const std::string& path) const { return engine::GameObject::Find(path); }
    engine::GameObject* StartButton() const { return Object(std::string(HALL) + "/StartSlot/startGameBtn"); }
    engine::LoopScrollList* List() const {
        engine::GameObject* list = Object(std::string(LIST) + "/Window/BarrierContent");
        return list ? list->GetComponent<engine::LoopScrollList>() : nullptr;
    }
    std::string TextOf(const std::string& path) const {
        engine::GameObject* object = Object(path);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // The item on screen showing that level; null when none does.
    game::BarrierOptionItemView* ItemOf(int levelId) const {
        // Items count from 0 and levels from 1, so level 1 is item 0.
        engine::LoopScrollList* list = List();
        engine::GameObject* item = list ? list->ItemAt(levelId - 1) : nullptr;
        return item ? item->GetComponent<game::BarrierOptionItemView>() : nullptr;
    }
    // Wins levels 1..frontier-1 with the given stars (level 1 is unlocked from the start).
    void Progress(const std::vector<int>& stars) {
        LocalDataMgr& records = LocalDataMgr::Ins();
        // With the flag still set, the start button would go to the guided level and the list
        // would not open.
        records.SetIsInGuider(false);
        // A win is stored under the level it opens. Progress({2, 3, 0}) makes the calls (2, 2),
        // (3, 3) and (4, 0): levels 1 to 3 are won and 4 is next. An empty list leaves level 1 as
        // the next one.
        for (size_t i = 0; i < stars.size(); ++i) records.AddPassingItem(int(i) + 2, stars[i]);
    }
    // The hall must be showing and the guide flag cleared. The ASSERT leaves only this helper, so
    // a test goes on after it fails.
    void OpenList() {
        Tap(StartButton());
        Step(0.5f);
        ASSERT_TRUE(Shown(UIViewIDConstants::GAME_CHAPTER_OPTION));
    }
    // Thirty shapes: the shipped nine repeated under new ids.
    void UseThirtyLevels() {
        std::vector<game::LevelDataModel> shapes;
        for (int i = 0; i < 30; ++i) {
            // Works on a copy and wraps round after nine: i = 9 takes shape 0 again and gets id
            // 10. The ids stay 1 to 30 without gaps, as looking a level up by id needs.
            game::LevelDataModel shape = DynamicData::Ins().ModelShapes()[size_t(i % 9)];
            shape.id = i + 1;
            shapes.push_back(shape);
        }
        DynamicData::Ins().SetModelShapes(shapes);
    }
    static std::string SpriteOf(engine::Image* image) {
        return image && image->sprite() ? image->sprite()->GetPath() : "<none>";
    }
};

TEST_F(HallTest, AFreshInstallGoesFromStartIntoTheGuidedLevelOnTime) {
    Build();
    Send("SHOW_GAMEHALL_VIEW");
    Step(0.2f);
    ASSERT_TRUE(Shown(UIViewIDConstants::GAME_HALL_VIEW));
    // The hall asks for the hall background on its show.
    const Sent* bg = First(MessageDef::BACKGROUND_IMAGE_CHANGE);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->args.at(0).As<int>(), 0);
    EXPECT_EQ(DynamicData::Ins().getModelShapeListSize(), 60);

    // Forgets what the show sent, so the records below come from the press alone.
    sent.clear();
    const float pressed = engine::Time::time();
    Tap(StartButton());
    EXPECT_FALSE(Shown(UIViewIDConstants::GAME_CHAPTER_OPTION));
    ASSERT_NE(First(MessageDef::ANIM_HALL_VIEW_HIDE), nullptr);
    EXPECT_EQ(DynamicData::Ins().LevelID(), 1);
    // The press starts the slide at once, but the game view waits for the sequence that follows.
    EXPECT_EQ(First("SHOW_TEST_GAME_MAIN_VIEW"), nullptr);

    // Runs past the last time checked below, 1.9 s after the press.
    Step(3.0f);
    const Sent* level = First(MessageDef::SHOW_LEVELID);
    const Sent* time = First(MessageDef::CHANGE_TIME);
    const Sent* guider = First(MessageDef::START_GUIDER_GAME);
    const Sent* run = First(MessageDef::START_TIME_UPDATE);
    ASSERT_TRUE(level && time && guider && run);
    // The guided level is announced as number 0 although the shared data already holds level 1.
    EXPECT_EQ(level->args.at(0).As<int>(), 0);
    EXPECT_EQ(time->args.at(0).As<int>(), 180);
    EXPECT_EQ(DynamicData::Ins().allTime(), 180);
    EXPECT_NEAR(time->time - pressed, 1.1f, 0.05f);
    // The guide starts 0.8 s after the clock is set, so the time is in place before the first step
    // shows.
    EXPECT_NEAR(guider->time - pressed, 1.9f, 0.05f);
    EXPECT_TRUE(run->args.at(0).As<bool>());
    EXPECT_NE(First("HIDE_GAMEHALL_VIEW"), nullptr);
    EXPECT_NE(First("SHOW_TEST_GAME_MAIN_VIEW"), nullptr);
    EXPECT_FALSE(Shown(UIViewIDConstants::GAME_HALL_VIEW));
    // The guided level reads no chapter row and builds no board through CHECK_LEVEL.
    EXPECT_EQ(First(MessageDef::CHECK_LEVEL), nullptr);

    const auto events = Analytics();
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.first);
    EXPECT_EQ(names, (std::vector<std::string>{"OpenApp", "StartGame", "Guider Entered"}));
}

// The pile of cubes is a picture of its own on the window's bottom edge: whole, and clear of the
// start button, in a tall, a square and a wide window. It slides away with the button.
TEST_F(HallTest, ThePileStaysWholeAndBelowTheStartButtonAtEveryWindowShape) {
    Build();
    Send("SHOW_GAMEHALL_VIEW");
    Step(0.1f);
    engine::GameObject* pile = Object(std::string(HALL) + "/HallPile");
    ASSERT_NE(pile, nullptr);
    auto* image = pile->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(SpriteOf(image), "Sprites/Menu/ui_menu_hall_pile");
    EXPECT_TRUE(image->preserveAspect());
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{540, 960}, Size{800, 800}, Size{1280, 720}, Size{1920, 1080}, Size{480, 1040}}) {
        engine::Screen::Set(size.width, size.height);
        // The layout needs a frame after the window changes, so both rectangles are read again for
        // each size.
        Step(0.05f);
        const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
        const engine::ScreenRect rect = engine::RectTransform::Of(pile)->GetScreenRect();
        const engine::ScreenRect button = engine::RectTransform::Of(StartButton())->GetScreenRect();
        EXPECT_GE(rect.Left(), 0.0f) << where;
        EXPECT_LE(rect.Right(), float(size.width)) << where;
        EXPECT_GE(rect.Bottom(), 0.0f) << where;
        // Five per cent of the height is 48 pixels at 960. The later check on the height uses
        // twelve per cent, about 115 pixels there.
        EXPECT_LT(rect.Bottom(), 0.05f * float(size.height)) << where << ": the pile floats above the bottom";
        EXPECT_LT(rect.Top(), button.Bottom()) << where << ": the pile reaches the start button";
        EXPECT_GT(rect.height, 0.12f * float(size.height)) << where << ": the pile is too small to see";
    }
    // Back to the first size before the resting place is noted, so the slide is measured in one
    // layout.
    engine::Screen::Set(540, 960);
    auto* rect = engine::RectTransform::Of(pile);
    const glm::vec2 home = rect->anchoredPosition();
    Vudura::EventMsgMgr::Ins().SendEvent(MessageDef::ANIM_HALL_VIEW_HIDE, {});
    Step(2.2f);
    EXPECT_NEAR(rect->anchoredPosition().y, -1600.0f, 0.5f);
    Send("HIDE_GAMEHALL_VIEW");
    // Read straight after the notification with no frame between: hiding puts the pile back at
    // once, not by a slide.
    EXPECT_EQ(rect->anchoredPosition(), home);
}

TEST_F(HallTest, TheSlideResetsOnEveryShowAndHide) {
    Build();
    Send("SHOW_GAMEHALL_VIEW");
    Step(0.1f);
    auto* button = engine::RectTransform::Of(StartButton());
    auto* title = engine::RectTransform::Of(Object(std::string(HALL) + "/FreedomImage"));
    ASSERT_TRUE(button && title);
    const glm::vec2 buttonHome = button->anchoredPosition();
    const glm::vec2 titleHome = title->anchoredPosition();

    Vudura::EventMsgMgr::Ins().SendEvent(MessageDef::ANIM_HALL_VIEW_HIDE, {});
    Step(2.2f);
    // The button leaves downwards and the title upwards by the same distance, both without moving
    // sideways.
    EXPECT_NEAR(button->anchoredPosition().y, -1600.0f, 0.5f);
    EXPECT_NEAR(title->anchoredPosition().y, 1600.0f, 0.5f);
    EXPECT_NEAR(button->anchoredPosition().x, 0.0f, 0.5f);

    // Hidden half-way through a slide, the controls are home and stay home.
    Send("HIDE_GAMEHALL_VIEW");
    Send("SHOW_GAMEHALL_VIEW");
    Vudura::EventMsgMgr::Ins().SendEvent(MessageDef::ANIM_HALL_VIEW_HIDE, {});
    // Stops at 1.0 s, well before the 2.2 s that the full slide above was given.
    Step(1.0f);
    Send("HIDE_GAMEHALL_VIEW");
    EXPECT_EQ(button->anchoredPosition(), buttonHome);
    // Together with the 1.0 s before, this passes 2.2 s, so a slide still running behind the
    // hidden view would have moved the controls by now.
    Step(1.5f);
    Send("SHOW_GAMEHALL_VIEW");
    Step(0.1f);
    EXPECT_EQ(button->anchoredPosition(), buttonHome);
    EXPECT_EQ(title->anchoredPosition(), titleHome);
}

TEST_F(HallTest, TheListShowsLocksStarsAndTheStarTotals) {
    Progress({2, 3, 0});  // levels 1..3 passed, 4 the frontier
    Build();
    Send("SHOW_GAMEHALL_VIEW");
    OpenList();
    // The stars won: 2 + 3 + 0 = 5. The total is three for each of the 60 levels, 180.
    EXPECT_EQ(TextOf(std::string(LIST) + "/Window/StarCount/CurLevelText"), "5");
    EXPECT_EQ(TextOf(std::string(LIST) + "/Window/StarCount/AllLevelText"), "180");
    EXPECT_EQ(List()->itemCount(), 60);

    struct Case {
        int level;
        bool locked;
        std::vector<bool> earned;
        // The level to play next says "New" where a won level shows its stars, empty or not.
        bool newBadge = false;
    };
    // Levels 3 and 4 both have no stars, one won without any and one not yet won; only the badge
    // tells them apart.
    for (const Case& c : std::vector<Case>{{1, false, {true, true, false}},
                                           {2, false, {true, true, true}},
                                           {3, false, {false, false, false}},
                                           {4, false, {false, false, false}, true},
                                           {5, true, {}}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        game::BarrierOptionItemView* item = ItemOf(c.level);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->LevelId(), c.level);
        EXPECT_EQ(item->lockImg->activeSelf(), c.locked);
        EXPECT_EQ(item->eventImg->activeSelf(), !c.locked);
        EXPECT_EQ(item->startContent->activeSelf(), !c.locked && !c.newBadge);
        ASSERT_NE(item->newTxt, nullptr);
        EXPECT_EQ(item->newTxt->gameObject()->activeSelf(), c.newBadge);
        EXPECT_EQ(item->barrierTxt->text(), std::to_string(c.level));
        EXPECT_EQ(item->barrierTxt->gameObject()->activeSelf(), !c.locked);
        // A locked level has an empty `earned`, so the star loop below would read past its end.
        if (c.locked) continue;
        engine::Image* stars[] = {item->star1, item->star2, item->star3};
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(SpriteOf(stars[s]), c.earned[size_t(s)] ? game::BarrierOptionItemView::STAR_EARNED
                                                              : game::BarrierOptionItemView::STAR_MISSING)
                << "star " << s + 1;
    }
    // The box marker sits on the 3rd and 6th level of a group.
    EXPECT_TRUE(ItemOf(3)->boxImg->activeSelf());
    EXPECT_FALSE(ItemOf(4)->boxImg->activeSelf());

    // A locked level cannot be pressed: its clickable picture is hidden.
    Tap(ItemOf(5)->gameObject());
    EXPECT_TRUE(Shown(UIViewIDConstants::GAME_CHAPTER_OPTION));
    EXPECT_EQ(First(MessageDef::ANIM_HALL_VIEW_HIDE), nullptr);

    Tap(Object(std::string(LIST) + "/Window/BackSlot/BackBtn"));
    Step(0.3f);
    EXPECT_FALSE(Shown(UIViewIDConstants::GAME_CHAPTER_OPTION));
    EXPECT_TRUE(Shown(UIViewIDConstants::GAME_HALL_VIEW));
}

TEST_F(HallTest, PressingALevelRunsTheStartSequenceWithTheChapterTime) {
    Progress({1, 2});  // level 3 is the frontier
    Build();
    Send("SHOW_GAMEHALL_VIEW");
    OpenList();

    struct Case {
        int level;
        const char* analytics;
    };
    // Level 2 has been won before and counts as a retry, while level 3 is being entered for the
    // first time.
    for (const Case& c : {Case{2, "Retry_Game"}, Case{3, "Enter_Game"}}) {
        SCOPED_TRACE(c.analytics);
        // The first round leaves both screens hidden, so the second has to open them again before
        // it can press.
        if (!Shown(UIViewIDConstants::GAME_HALL_VIEW)) Send("SHOW_GAMEHALL_VIEW");
        if (!Shown(UIViewIDConstants::GAME_CHAPTER_OPTION)) OpenList();
        // Cleared after the screens are open, since showing the hall sends a background change of
        // its own.
        sent.clear();
        const float pressed = engine::Time::time();
        Tap(ItemOf(c.level)->eventImg);
        EXPECT_NE(First("HIDE_CHAPTEROPTION_VIEW"), nullptr);
        EXPECT_NE(First(MessageDef::ANIM_HALL_VIEW_HIDE), nullptr);
        EXPECT_EQ(DynamicData::Ins().LevelID(), c.level);
        EXPECT_EQ(Analytics().back(), std::make_pair(std::string(c.analytics), "Level_ID:" + std::to_string(c.level)));

        Step(2.5f);
        const Sent* bg = First(MessageDef::BACKGROUND_IMAGE_CHANGE);
        const Sent* shown = First(MessageDef::SHOW_LEVELID);
        const Sent* time = First(MessageDef::CHANGE_TIME);
        const Sent* check = First(MessageDef::CHECK_LEVEL);
        const Sent* run = First(MessageDef::START_TIME_UPDATE);
        ASSERT_TRUE(bg && shown && time && check && run);
        const game::chapterItem* row = game::DataManager::Ins().GetChapterItemByID(c.level);
        ASSERT_NE(row, nullptr);
        // The background follows the level number here, where the hall's own show asks for 0.
        EXPECT_EQ(bg->args.at(0).As<int>(), c.level);
        EXPECT_EQ(shown->args.at(0).As<int>(), c.level);
        EXPECT_EQ(time->args.at(0).As<int>(), row->Time);
        EXPECT_EQ(DynamicData::Ins().allTime(), row->Time);
        EXPECT_EQ(check->args.at(0).As<int>(), c.level);
        EXPECT_NEAR(time->time - pressed, 1.1f, 0.05f);
        // The board is asked for one second after the time is set, so CHECK_LEVEL finds the
        // level's time already in place.
        EXPECT_NEAR(check->time - pressed, 2.1f, 0.05f);
        EXPECT_NE(First("SHOW_TEST_GAME_MAIN_VIEW"), nullptr);
        EXPECT_FALSE(Shown(UIViewIDConstants::GAME_HALL_VIEW));
    }
}

TEST_F(HallTest, ALevelWithoutAChapterRowPlaysWithItsShapeTime) {
    // No wins are stored, but the call still clears the guide flag, without which the list would
    // not open.
    Progress({});
    // Dropped after SetUp has loaded the tables, so the rest of the data is there and only the
    // chapter rows are missing.
    game::DataManager::Ins().p_chapter.reset();
    Build();
    Send("SHOW_GAMEHALL_VIEW");
    OpenList();
    sent.clear();
    Tap(ItemOf(1)->eventImg);
    Step(2.5f);
    const Sent* time = First(MessageDef::CHANGE_TIME);
    ASSERT_NE(time, nullptr);
    const game::LevelDataModel* shape = DynamicData::Ins().getDataByID(1);
    ASSERT_NE(shape, nullptr);
    // Without this a shape time of 0 would match a time that was never filled in.
    ASSERT_GT(shape->allTime, 0);
    EXPECT_EQ(time->args.at(0).As<int>(), shape->allTime);
    EXPECT_NE(First(MessageDef::CHECK_LEVEL), nullptr);
}

TEST_F(HallTest, TheGuideReplayRunsTheGuidedSequenceWithoutSoundOrAnalytics) {
    Progress({3});
    Build();
    Send("SHOW_GAMEHALL_VIEW");
    OpenList();
    // Opening the list may have written events already, so the count is compared with this one and
    // not with zero.
    const size_t analyticsBefore = Analytics().size();
    sent.clear();
    const float pressed = engine::Time::time();
    Tap(Object(std::string(LIST) + "/Window/GuideSlot/TestGuideButton"));
    Step(2.5f);
    const Sent* time = First(MessageDef::CHANGE_TIME);
    const Sent* guider = First(MessageDef::START_GUIDER_GAME);
    ASSERT_TRUE(time && guider);
    EXPECT_EQ(time->args.at(0).As<int>(), 180);
    EXPECT_EQ(First(MessageDef::SHOW_LEVELID)->args.at(0).As<int>(), 0);
    // The replay from the list starts the guide 2.1 s after the press, against 1.9 s from the
    // hall; the two have separate delays.
    EXPECT_NEAR(guider->time - pressed, 2.1f, 0.05f);
    EXPECT_EQ(DynamicData::Ins().LevelID(), 1);
    EXPECT_EQ(Analytics().size(), analyticsBefore);
    // A replay does not turn the player back into a newcomer: the saved flag stays cleared.
    EXPECT_FALSE(LocalDataMgr::Ins().IsInGuider());
    EXPECT_FALSE(Shown(UIViewIDConstants::GAME_CHAPTER_OPTION));
}

TEST_F(HallTest, TheFrontierDecidesTheScroll) {
    struct Case {
        int frontier;
        int line;
    };
    // A line holds four levels and lines count from 0, so the result is the line above the
    // frontier's: for 13, (13 - 1) / 4 - 1 = 2, and for 30, 29 / 4 - 1 = 6 in whole numbers. Up to
    // 8 the result is -1 instead of a line.
    for (const Case& c : {Case{1, -1}, Case{8, -1}, Case{9, 1}, Case{12, 1}, Case{13, 2}, Case{30, 6}})
        EXPECT_EQ(game::ChapterOptionUIView::ScrollIndexFor(c.frontier), c.line) << "frontier " << c.frontier;
}

TEST_F(HallTest, ThirtyLevelsFillTheListAndRecycledItemsStartWhatTheyShow) {
    Progress(std::vector<int>(12, 1));  // frontier 13
    Build();
    // The shapes are swapped before the list opens, as the list takes its length and its star
    // total from them: 30 * 3 = 90.
    UseThirtyLevels();
    Send("SHOW_GAMEHALL_VIEW");
    OpenList();
    EXPECT_EQ(List()->itemCount(), 30);
    EXPECT_EQ(TextOf(std::string(LIST) + "/Window/StarCount/AllLevelText"), "90");
    // Frontier 13 scrolls line 2 (levels 9..12) to the top.
    EXPECT_EQ(ItemOf(1), nullptr);
    ASSERT_NE(ItemOf(9), nullptr);
    ASSERT_NE(ItemOf(13), nullptr);
    EXPECT_FALSE(ItemOf(13)->lockImg->activeSelf());
    EXPECT_TRUE(ItemOf(14)->lockImg->activeSelf());
    // Items that scroll out are used again, so fewer are made than there are levels.
    EXPECT_LT(List()->createdItemCount(), 30);
}

TEST_F(HallTest, ARecycledItemStartsOnlyTheLevelItShowsNow) {
    // Twenty-nine wins open level 30 as well, so whichever level the reused item ends up showing
    // can be pressed.
    Progress(std::vector<int>(29, 2));  // every level but the last passed
    Build();
    UseThirtyLevels();
    Send("SHOW_GAMEHALL_VIEW");
    OpenList();
    List()->SetScrollOffset(0.0f);
    Step(0.1f);
    game::BarrierOptionItemView* first = ItemOf(1);
    ASSERT_NE(first, nullptr);
    // Goes to the last item, index 29 for level 30, far enough that level 1 leaves the screen and
    // its item is given to another level.
    List()->ScrollToIndex(29, 0.0f);
    Step(0.1f);
    ASSERT_EQ(ItemOf(1), nullptr);
    const int shown = first->LevelId();
    ASSERT_GT(shown, 1);
    // Confirms that the very same component now stands for the new level, which is the case this
    // test is about.
    ASSERT_EQ(ItemOf(shown), first);

    const size_t before = Analytics().size();
    sent.clear();
    Tap(first->eventImg);
    EXPECT_EQ(DynamicData::Ins().LevelID(), shown);
    // One press must start one level. A press handler left over from level 1 would send this event
    // a second time, and the event count below would grow by two.
    EXPECT_EQ(Count(MessageDef::ANIM_HALL_VIEW_HIDE), 1);
    const auto events = Analytics();
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back().second, "Level_ID:" + std::to_string(shown));
}

}  // namespace
