/*
 * Checks the background fade, the level countdown, the wall-clock countdowns and the spinner at
 * chosen moments of simulated time. The fixture resets the singletons, points the resources at the
 * assets folder, gives the routine manager a host and creates a canvas. Time passes when a test
 * steps the engine, and the wall-clock countdowns are given a SteppedClock so that their clock
 * follows the same steps. Changes are requested through events, and results are read from the
 * text, image and active state of the objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/res/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/messaging/Singleton.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/mvc/VelmarMediator.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/ui/UIMgr.h"
#include "game/core/BGImageController.h"
#include "game/core/ClockCorouUtili.h"
#include "game/core/CountDown.h"
#include "game/core/DynamicData.h"
#include "game/core/Rotate.h"
#include "game/progress/DataManager.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

class RoutineHost final : public engine::Component {
public:
    std::string TypeName() const override { return "BackgroundTestRoutineHost"; }
};

// Counts game over notifications in an integer it does not own. The integer lives in the test
// body, so no notification may arrive after that body has returned.
class GameOverCounter final : public Vudura::VelmarMediator {
public:
    explicit GameOverCounter(int* count) : VelmarMediator("GameOverCounter"), m_count(count) {}

protected:
    void OnLocalRegister() override {
        RegNotifyHandler("SHOW_GAME_OVER_VIEW",
                         Vudura::NotifyHandler(this, "count", [this](const Vudura::Body*) { ++*m_count; }));
    }

private:
    int* m_count;
};

class BackgroundDisplaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine.GetService<engine::Resources>().SetRoot(std::string(CUBEPAIRS_TEST_DIR) + "/../assets");
        Vudura::SimpleRoutineMgr::Ins().SetBehaviour(engine::GameObject::Create("Host")->AddComponent<RoutineHost>());
        canvas = engine::GameObject::Create("Canvas1");
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override { Vudura::SingletonRegistry::ResetAllForTesting(); }

    void Step(float seconds) { engine.StepSeconds(seconds, DT); }

    game::BGImageController* Background() {
        engine::GameObject* root = Vudura::UIMgr::CreateUIViewObj("Prefabs/BackgroundView", canvas, true);
        // Non-fatal on purpose: gtest's ASSERT macros need a void function. The null case
        // therefore continues to the return, which passes null on for the caller to assert.
        EXPECT_NE(root, nullptr);
        // One frame runs before the controller is handed out, so callers see it after its first
        // update.
        engine.Step(DT);
        return root ? root->GetComponent<game::BGImageController>() : nullptr;
    }
    static std::string SpriteOf(const engine::Image* image) {
        // A missing image and a missing sprite both give a readable marker, so a comparison fails
        // with a message and does not crash.
        return image && image->sprite() ? image->sprite()->GetPath() : "<none>";
    }
    void ChangeTo(int id) {
        Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::BACKGROUND_IMAGE_CHANGE, {Vudura::Object(id)});
    }

    engine::Engine engine;
    engine::GameObject* canvas = nullptr;
};

TEST_F(BackgroundDisplaysTest, TheBackgroundFadesOutChangesAndFadesBackBehindTheScene) {
    game::DataManager::Ins().LoadAll();
    game::BGImageController* controller = Background();
    ASSERT_NE(controller, nullptr);
    engine::Image* image = controller->BGImage();
    ASSERT_NE(image, nullptr);
    // The interface layers cover the board, so the image itself does not draw.
    EXPECT_FALSE(image->enabled());

    const game::chapterItem* row = game::DataManager::Ins().GetChapterItemByID(7);
    ASSERT_NE(row, nullptr);
    ChangeTo(7);
    // The checks bracket the change: at 0.4 s the image is half faded and still the old one, at
    // 0.9 s the new sprite is in, and at 1.9 s it is fully opaque again.
    Step(0.4f);
    EXPECT_GT(image->color().a, 0.0f);
    EXPECT_LT(image->color().a, 1.0f);
    EXPECT_EQ(SpriteOf(image), "Sprites/Bg/bg_0");
    Step(0.5f);
    EXPECT_EQ(SpriteOf(image), "Sprites/Bg/bg_" + std::to_string(row->Bg));
    Step(1.0f);
    EXPECT_FLOAT_EQ(image->color().a, 1.0f);
    // Handed to the renderer as the picture behind every camera.
    engine::Renderer* renderer = engine::Renderer::Current();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->background(), nullptr);
    // Same texture object, so the renderer must have been given the new picture and not the one
    // shown before the change.
    EXPECT_EQ(renderer->background(), image->sprite()->texture());
    EXPECT_FLOAT_EQ(renderer->backgroundTint().a, 1.0f);
}

TEST_F(BackgroundDisplaysTest, TheHallBackgroundNeedsNoChapterTableAndTheLaterChangeWins) {
    // No table loaded: id 0 must not look for one.
    game::BGImageController* controller = Background();
    ASSERT_NE(controller, nullptr);
    engine::Image* image = controller->BGImage();
    // Starts from another picture, since the view already shows bg_0 and a change to it would
    // otherwise prove nothing.
    image->SetSprite("Sprites/Bg/bg_3");
    ChangeTo(0);
    Step(2.0f);
    EXPECT_EQ(SpriteOf(image), "Sprites/Bg/bg_0");

    game::DataManager::Ins().LoadAll();
    const int first = game::DataManager::Ins().GetChapterItemByID(1)->Bg;
    const int second = game::DataManager::Ins().GetChapterItemByID(13)->Bg;
    // If both chapters shared a picture, the test could not tell which change won.
    ASSERT_NE(first, second);
    ChangeTo(1);
    // At 0.3 s the first fade out is still running, as the first test finds the old sprite at 0.4
    // s, so the second change arrives in the middle of it.
    Step(0.3f);
    ChangeTo(13);
    Step(2.5f);
    EXPECT_EQ(SpriteOf(image), "Sprites/Bg/bg_" + std::to_string(second));
    EXPECT_FLOAT_EQ(image->color().a, 1.0f);
}

TEST_F(BackgroundDisplaysTest, CountDownTextsReadMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Minutes are padded to two digits but never carried into hours: 75 is 1 x 60 + 15, giving
    // 01:15, and 6000 is 100 full minutes, giving 100:00.
    for (const Case& c : {Case{75, "01:15"}, Case{600, "10:00"}, Case{6000, "100:00"}, Case{9, "00:09"}, Case{0, "00:00"}})
        EXPECT_EQ(game::CountDown::Format(c.seconds), c.text) << c.seconds;
}

TEST_F(BackgroundDisplaysTest, CountDownCountsTheLevelsTimeAndKeepsCallingTheEnd) {
    game::LevelDataModel level;
    level.id = 1;
    level.allTime = 2;
    game::DynamicData::Ins().SetModelShapes({level});
    // Matches the id of the record above; the countdown takes its two seconds from that record.
    game::DynamicData::Ins().SetLevelID(1);
    int gameOver = 0;
    Vudura::VelmarFacade::Ins().RegisterMediator(std::make_shared<GameOverCounter>(&gameOver));

    engine::GameObject* object = engine::GameObject::Create("Clock", canvas);
    auto* text = object->AddComponent<engine::Text>();
    object->AddComponent<game::CountDown>();
    engine.Step(DT);
    EXPECT_EQ(text->text(), "00:02");
    // The extra tenth keeps the checks away from the second boundaries. The time left goes from 2
    // to 1 here, to 0 a second later and to -1 a second after that, and the end is called at that
    // last step, not when 00:00 appears.
    Step(1.1f);
    EXPECT_EQ(text->text(), "00:01");
    Step(1.0f);
    EXPECT_EQ(text->text(), "00:00");
    EXPECT_EQ(gameOver, 0);
    Step(1.0f);
    EXPECT_GE(gameOver, 1);
    // A negative time is not drawn and no longer resets the second: it fires every frame.
    const int before = gameOver;
    engine.Step(DT);
    engine.Step(DT);
    EXPECT_EQ(gameOver, before + 2);
    EXPECT_EQ(text->text(), "00:00");

    // "CHANGE_TIME" reloads the record's time.
    level.allTime = 75;
    game::DynamicData::Ins().SetModelShapes({level});
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(75)});
    // No frame runs between the event and this check, so the reload must redraw the text within
    // the call.
    EXPECT_EQ(text->text(), "01:15");
    const int afterReload = gameOver;
    Step(0.5f);
    // With a positive time left again, the call on each frame has to stop.
    EXPECT_EQ(gameOver, afterReload);
}

// A wall clock the test moves: elapsed time follows the stepped game time.
struct SteppedClock {
    engine::DateTime start{2026, 3, 1, 23, 59, 58, 0};
    engine::DateTime Now() const {
        engine::DateTime now = start;
        // Seconds within the starting minute plus the game time. After 2.5 s this is 60.5, which
        // becomes second 0 and 500 ms with one minute carried; 23:59 then turns into 00:00 and the
        // day goes from 1 to 2.
        const double total = now.second + now.millisecond / 1000.0 + engine::Time::time();
        // Minutes roll over into the next day here: 23:59:58 plus a few seconds.
        const int whole = static_cast<int>(total);
        now.millisecond = static_cast<int>((total - whole) * 1000.0);
        now.second = whole % 60;
        int minutes = now.minute + whole / 60;
        now.minute = minutes % 60;
        int hours = now.hour + minutes / 60;
        now.hour = hours % 24;
        // The carry ends at the day. Starting on 1 March, the few seconds these tests run cannot
        // reach the end of the month.
        now.day += hours / 24;
        return now;
    }
};

TEST_F(BackgroundDisplaysTest, ElapsedSecondsCrossMidnightAndMonths) {
    const engine::DateTime a{2026, 2, 28, 23, 59, 59, 500};
    const engine::DateTime b{2026, 3, 1, 0, 0, 1, 0};
    // Half a second to midnight plus one second after it; 2026 is no leap year, so 1 March follows
    // directly. The result is second argument minus first, hence the negative value when they are
    // swapped.
    EXPECT_DOUBLE_EQ(game::ClockCorouUtili::SecondsBetween(a, b), 1.5);
    EXPECT_DOUBLE_EQ(game::ClockCorouUtili::SecondsBetween(b, a), -1.5);
}

TEST_F(BackgroundDisplaysTest, ATextCountdownStartedLongAgoEndsAtOnce) {
    engine::GameObject* container = engine::GameObject::Create("Container", canvas);
    auto* text = engine::GameObject::Create("Seconds", container)->AddComponent<engine::Text>();
    game::ClockCorouUtili clock(text);
    SteppedClock wall;
    clock.SetClock([&] { return wall.Now(); });
    int called = 0;
    // Started 4.8 s before now, for 5 s.
    engine::DateTime start = wall.Now();
    // Second 58 becomes 53, so nothing has to be borrowed from the minute. With 200 ms added, 4.8
    // s have passed and 0.2 s are left.
    start.second -= 5;
    start.millisecond += 200;
    clock.StartCounDown(start, 5, false, [&] { ++called; });
    engine.Step(DT);
    engine.Step(DT);
    // Two frames are far less than the remaining 0.2 s, so the end must come once no whole second
    // is left.
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(container->activeSelf());
    EXPECT_EQ(text->text(), "0");
}

TEST_F(BackgroundDisplaysTest, ATextCountdownShowsWholeSecondsAndShakesAtTheEnd) {
    engine::GameObject* container = engine::GameObject::Create("Container", canvas);
    // Hidden first, so that the check after the start proves the countdown itself shows the
    // container, and does so without waiting for a frame.
    container->SetActive(false);
    auto* text = engine::GameObject::Create("Seconds", container)->AddComponent<engine::Text>();
    game::ClockCorouUtili clock(text);
    SteppedClock wall;
    clock.SetClock([&] { return wall.Now(); });
    int called = 0;
    clock.StartCounDown(wall.Now(), 5, true, [&] { ++called; });
    EXPECT_TRUE(container->activeSelf());
    Step(0.5f);
    // 4.5 s are left and the text shows 4: the fraction is cut off, not rounded.
    EXPECT_EQ(text->text(), "4");
    EXPECT_FALSE(clock.isShake());
    Step(2.2f);  // 2.3 s left
    EXPECT_TRUE(clock.isShake());
    Step(2.6f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(text->text(), "0");
    EXPECT_FALSE(container->activeSelf());
    // Shakes run while k <= seconds left: started at ~2.9 s left, three of them, three seconds.
    EXPECT_TRUE(clock.isShake());
    Step(1.0f);
    EXPECT_FALSE(clock.isShake());
}

TEST_F(BackgroundDisplaysTest, StoppingATextCountdownHidesItAndShowsZero) {
    engine::GameObject* container = engine::GameObject::Create("Container", canvas);
    auto* text = engine::GameObject::Create("Seconds", container)->AddComponent<engine::Text>();
    game::ClockCorouUtili clock(text);
    SteppedClock wall;
    clock.SetClock([&] { return wall.Now(); });
    int called = 0;
    clock.StartCounDown(wall.Now(), 10, false, [&] { ++called; });
    Step(1.0f);
    EXPECT_EQ(text->text(), "9");
    clock.StopClockCorou();
    EXPECT_FALSE(container->activeSelf());
    EXPECT_EQ(text->text(), "0");
    // Runs past the original end, 11 s after the start, so a routine that survived the stop would
    // have called back by now.
    Step(10.0f);
    EXPECT_EQ(called, 0);
}

TEST_F(BackgroundDisplaysTest, AnImageCountdownFillsWithTheFractionLeft) {
    engine::GameObject* container = engine::GameObject::Create("Container", canvas);
    auto* image = engine::GameObject::Create("Ring", container)->AddComponent<engine::Image>();
    // The image variant shows and hides the image's own object, whereas the text variant switches
    // the parent container.
    image->gameObject()->SetActive(false);
    game::ClockCorouUtili clock(image);
    SteppedClock wall;
    clock.SetClock([&] { return wall.Now(); });
    int called = 0;
    clock.StartImgCounDown(wall.Now(), 10, [&] { ++called; });
    EXPECT_TRUE(image->gameObject()->activeSelf());
    Step(5.0f);
    // Five of ten seconds leave half the ring. The tolerance equals about 0.11 s, several frames
    // at DT.
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.011f);
    Step(5.0f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(image->gameObject()->activeSelf());

    // Reuses the same clock after a finished run, this time with an empty callback.
    clock.StartImgCounDown(wall.Now(), 10, {});
    Step(3.0f);
    clock.StopFaguangKuangCorou();
    // After 3 of 10 s the fill would be near 0.7, so a value of 1 shows that stopping resets the
    // ring.
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    EXPECT_FALSE(image->gameObject()->activeSelf());
}

TEST_F(BackgroundDisplaysTest, RotateSpinsAHundredDegreesASecondAboutTheVertical) {
    engine::GameObject* object = engine::GameObject::Create("Spinner");
    object->transform()->SetEulerAngles({10.0f, 0.0f, 0.0f});
    object->AddComponent<game::Rotate>();
    engine.Step(DT);
    // Taken after the first frame, so whatever that frame turned does not count towards the
    // measured half second.
    const float y0 = object->GetComponent<game::Rotate>()->angle.y;
    Step(0.5f);
    const glm::vec3 angle = object->GetComponent<game::Rotate>()->angle;
    // Half a second at 100 degrees a second is 50. One frame turns about 1.67 degrees, so being a
    // single frame off already fails.
    EXPECT_NEAR(angle.y - y0, 50.0f, 1.0f);
    EXPECT_NEAR(angle.x, 10.0f, 1e-3f);
}

}  // namespace
