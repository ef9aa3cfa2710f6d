#include <gtest/gtest.h>

#include <cmath>

#include "board_fixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/Material.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/mvc/VelmarMediator.h"
#include "game/core/Card3DTags.h"

namespace boardtest {
namespace {

using game::Card3D;
using game::Card3DMgr;
using game::DynamicData;

// Counts the victory screen's show notification, as the screen's mediator would receive it.
class VictoryWatch final : public Vudura::VelmarMediator {
public:
    VictoryWatch() : VelmarMediator("VictoryWatch") {}
    int shown = 0;

protected:
    void OnLocalRegister() override {
        RegNotifyHandler("SHOW_GAME_VICTORY_VIEW",
                         Vudura::NotifyHandler(this, "shown", [this](const Vudura::Body*) { ++shown; }));
    }
};

TEST_F(BoardTest, TheLastPairPausesTheClockAtOnceAndAsksForTheVictoryScreenAfterOneAndAHalfSeconds) {
    StartLevel(3);
    auto watch = std::make_shared<VictoryWatch>();
    Vudura::VelmarFacade::Ins().RegisterMediator(watch);
    EventCounter clock(Vudura::MessageDef::START_TIME_UPDATE);
    Card3D* a = Card(0);
    Card3D* b = Card(1);

    Tap(At(a));
    Tap(At(b));
    ASSERT_TRUE(stage.cardMgr->List_AllCard.empty());
    ASSERT_EQ(clock.count, 1);
    EXPECT_EQ(clock.last.at(0).As<bool>(), false);
    EXPECT_TRUE(DynamicData::Ins().bIsSetting);
    EXPECT_EQ(watch->shown, 0);

    engine->StepSeconds(1.4f, DT);
    EXPECT_EQ(watch->shown, 0);
    EXPECT_EQ(stage.control->DestroyList().size(), 2u);
    EXPECT_TRUE(a->gameObject()->activeSelf());

    engine->StepSeconds(0.2f, DT);
    EXPECT_EQ(watch->shown, 1);
    EXPECT_TRUE(stage.control->DestroyList().empty());
    EXPECT_FALSE(a->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_FALSE(b->gameObject()->activeSelf());
    Vudura::VelmarFacade::Ins().RemoveMediator("VictoryWatch");
}

TEST_F(BoardTest, APooledBlockComesBackUprightFullSizeAndKinematic) {
    StartLevel(1);
    Card3D* a = Card(0);
    Card3D* c = Card(2);
    Tap(At(a));
    Tap(At(c));
    engine->StepSeconds(1.0f, DT);
    ASSERT_FALSE(c->BodyRigidbody()->isKinematic());
    stage.control->DestroyAllBlocksInDestroyList();

    StartLevel(1);
    const auto cards = Cards();
    // The lowest idle blocks are reused first: the two eliminated ones come back.
    ASSERT_NE(std::find(cards.begin(), cards.end(), c), cards.end());
    for (Card3D* card : cards) {
        SCOPED_TRACE(card->gameObject()->GetName());
        EXPECT_TRUE(card->gameObject()->activeInHierarchy());
        EXPECT_EQ(card->gameObject()->parent(), stage.cardMgr->gameObject());
        EXPECT_TRUE(card->Body()->CompareTag(game::Card3DTags::ON_BOARD));
        EXPECT_EQ(card->Body()->transform()->localPosition(), glm::vec3(0.0f, -2.9f, 0.0f));
        EXPECT_EQ(card->Body()->transform()->localScale(), glm::vec3(1.0f));
        EXPECT_EQ(card->transform()->localScale(), glm::vec3(1.0f));
        EXPECT_LT(glm::length(card->transform()->localEulerAngles()), 1e-4f);
        EXPECT_TRUE(card->BodyRigidbody()->isKinematic());
        EXPECT_FALSE(card->BodyRigidbody()->useGravity());
        EXPECT_EQ(card->transform()->localPosition(), card->StartPosition());
        EXPECT_TRUE(card->IfCanSelect);
    }
    // And they play like the rest.
    Tap(At(cards[0]));
    Tap(At(cards[2]));
    EXPECT_EQ(stage.cardMgr->List_AllCard.size(), 2u);
}

TEST_F(BoardTest, ABoardResetDuringAShrinkDoesNotDropTheReusedBlock) {
    StartLevel(5);
    Card3D* a = Card(0);
    Tap(At(a));
    Tap(At(Card(1)));
    // Restarted before the 0.2 s shrink is over: the old shrink must not finish on the new board.
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHECK_LEVEL, {Vudura::Object(5)});
    engine->StepSeconds(1.6f, DT);
    ASSERT_NE(std::find(Cards().begin(), Cards().end(), a), Cards().end());
    EXPECT_TRUE(a->BodyRigidbody()->isKinematic());
    EXPECT_EQ(a->Body()->transform()->localScale(), glm::vec3(1.0f));
}

// A block picked on the old board and handed by the pool to the new one must not stay picked:
// the next tap on its picture would clear a pair the player never chose.
TEST_F(BoardTest, ABoardRebuiltWithABlockPickedStartsWithNothingPicked) {
    StartLevel(4);
    Tap(At(Card(0)));
    ASSERT_EQ(stage.control->FirstSelected(), Card(0)->Body());
    StartLevel(4);
    EXPECT_EQ(stage.control->FirstSelected(), nullptr);
    Tap(At(Card(2)));
    EXPECT_TRUE(stage.control->DestroyList().empty()) << "one tap on the new board cleared a pair";
    EXPECT_EQ(stage.control->FirstSelected(), Card(2)->Body());
}

TEST_F(BoardTest, ABoardRebuiltAfterAPairWentKeepsItsBlocksWhenTheClockRunsOut) {
    StartLevel(1);
    Tap(At(Card(0)));
    Tap(At(Card(2)));
    ASSERT_EQ(stage.control->DestroyList().size(), 2u);
    // A restart (or a way back to the hall) gives every block back to the pool; the new board
    // reuses the two eliminated ones first.
    StartLevel(1);
    const size_t blocks = stage.cardMgr->List_AllCard.size();
    // What a time-out does: it must not take blocks off the new board.
    stage.control->DestroyAllBlocksInDestroyList();
    EXPECT_EQ(stage.cardMgr->List_AllCard.size(), blocks);
    for (Card3D* card : Cards()) EXPECT_TRUE(card->gameObject()->activeInHierarchy()) << card->gameObject()->GetName();
}

TEST_F(BoardTest, ALevelIdOutsideTheLoadedLevelsBuildsLevelOne) {
    for (int id : {0, -3, 6, 1000}) {
        SCOPED_TRACE(id);
        EventCounter shown(Vudura::MessageDef::SHOW_LEVELID);
        EventCounter background(Vudura::MessageDef::BACKGROUND_IMAGE_CHANGE);
        Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHECK_LEVEL, {Vudura::Object(id)});
        ASSERT_EQ(shown.count, 1);
        EXPECT_EQ(shown.last.at(0).As<int>(), 1);
        EXPECT_EQ(background.last.at(0).As<int>(), 1);
        EXPECT_EQ(DynamicData::Ins().LevelID(), 1);
        EXPECT_EQ(stage.cardMgr->List_AllCard.size(), 4u);
    }
}

TEST_F(BoardTest, ALevelIsLaidOutOneNamedBlockPerRowInRowOrder) {
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHECK_LEVEL, {Vudura::Object(4)});
    EXPECT_FALSE(DynamicData::Ins().bIsStartGame);
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 6u);
    const int codes[] = {5, 6, 5, 6, 5, 5};
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->gameObject()->GetName(), "Card3D_" + std::to_string(i));
        EXPECT_EQ(cards[i]->GetContent(), "imageMat " + std::to_string(codes[i]));
        EXPECT_EQ(cards[i]->GetPosTiled()[0], 2 + 2 * int(i));
    }
    // m = 6^2 + 1 + 1 for the end blocks: 350 / sqrt(38).
    EXPECT_NEAR(stage.gameArea->transform()->localScale().x, 56.777f, 1e-3f);
    // The board flies in over 1.5 s while the game area turns half round in 1 s.
    EXPECT_EQ(stage.cardMgr->transform()->localPosition(), Card3DMgr::FLY_IN_OFFSET);
    engine->StepSeconds(1.05f, DT);
    EXPECT_TRUE(DynamicData::Ins().bIsStartGame);
    const glm::vec3 up = stage.gameArea->transform()->up();
    EXPECT_NEAR(up.y, std::cos(glm::radians(20.0f)), 1e-3f) << "the half turn is about the tilted up axis";
    engine->StepSeconds(0.5f, DT);
    EXPECT_LT(glm::length(stage.cardMgr->transform()->localPosition()), 1e-3f);
}

TEST_F(BoardTest, ALevelIdWithoutARecordBuildsNothingAndSaysSo) {
    // Ids 1, 2 and 4: level 3 is missing although 3 is within the count.
    DynamicData::Ins().SetModelShapes({*DynamicData::Ins().getDataByID(1), *DynamicData::Ins().getDataByID(2),
                                       *DynamicData::Ins().getDataByID(4)});
    StartLevel(1);
    engine::ScopedLogCapture log;
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHECK_LEVEL, {Vudura::Object(3)});
    EXPECT_TRUE(stage.cardMgr->List_AllCard.empty());
    EXPECT_EQ(stage.cardMgr->TotalNumberOf3DBlocks(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no level shape has the id 3"));
    // The old blocks went back to the pool.
    engine->Step(DT);
    int shown = 0;
    for (const auto& child : {stage.cardMgr->gameObject()})
        for (int i = 0; i < child->childCount(); ++i) shown += child->GetChild(i)->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 0);
}

TEST(Card3DMgrTest, PictureCodesMapOntoTheMaterialTable) {
    struct Case {
        int code;
        int index;
        bool error;
    };
    const Case cases[] = {
        {5, 4, false},   {105, 34, false}, {205, 64, false}, {131, 60, false}, {225, 84, false},
        {170, 49, true},  // 99 folds down by 50
        {90, 89, false},  {1, 0, false},
        // No material: logged, material 0 shown.
        {91, 0, true},    {0, 0, true},     {-4, 0, true},    {161, 0, true},   {300, 0, true},
    };
    for (const Case& c : cases) {
        engine::ScopedLogCapture log;
        EXPECT_EQ(Card3DMgr::MaterialIndexFromCode(c.code), c.index) << c.code;
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.error) << c.code;
        EXPECT_TRUE(log.Contains("Line Up!!! ")) << c.code;
    }
    engine::ScopedLogCapture log;
    Card3DMgr::MaterialIndexFromCode(170);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Shit fucking hell is this?!?! 99"));
    EXPECT_TRUE(log.Contains("Line Up!!! 49"));
}

TEST(Card3DMgrTest, TheGameAreaScaleFollowsTheShapesReach) {
    using Shape = std::vector<Card3DMgr::Cell>;
    // m is the largest squared length of (cell - middle + 1); the second cell of each shape
    // only sets the middle.
    EXPECT_FLOAT_EQ(Card3DMgr::GetGameAreaScale(Shape{{5, 5, 5}}), 50.0f);                    // m = 3
    EXPECT_FLOAT_EQ(Card3DMgr::GetGameAreaScale(Shape{{10, 0, 0}, {0, 2, 2}}), 50.0f);        // m = 36
    EXPECT_NEAR(Card3DMgr::GetGameAreaScale(Shape{{10, 0, 0}, {0, 1, 2}}), 58.13f, 0.005f);   // m = 36.25
    EXPECT_NEAR(Card3DMgr::GetGameAreaScale(Shape{{18, 0, 0}, {0, 2, 2}}), 35.0f, 1e-4f);     // m = 100
    EXPECT_NEAR(Card3DMgr::GetGameAreaScale(Shape{{22, 0, 0}, {0, 2, 2}}), 29.167f, 0.001f);  // m = 144
    EXPECT_FLOAT_EQ(Card3DMgr::GetGameAreaScale(Shape{}), 50.0f);
}

TEST(Card3DMgrTest, TheDifferenceIsThePerAxisMinimumAndMaximum) {
    const auto d = Card3DMgr::GetDifference({{6, 9, 0}, {8, 7, 2}, {7, 8, 1}});
    EXPECT_EQ(d[0], (Card3DMgr::Cell{6, 7, 0}));
    EXPECT_EQ(d[1], (Card3DMgr::Cell{8, 9, 2}));
    const auto empty = Card3DMgr::GetDifference({});
    EXPECT_EQ(empty[0], (Card3DMgr::Cell{100, 100, 100}));
    EXPECT_EQ(empty[1], (Card3DMgr::Cell{0, 0, 0}));
}

TEST_F(BoardTest, TheBotPlaysATwoLayerBoardToItsEnd) {
    StartLevel(2);
    const auto result = RunBot();
    EXPECT_TRUE(result.won) << result.reason;
    EXPECT_GT(result.seconds, 0.0f);
    EXPECT_TRUE(stage.cardMgr->List_AllCard.empty());
}

TEST_F(BoardTest, TheBotTurnsTheBoardWhenNoPairIsInReach) {
    StartLevel(5);  // a row of four: 1 1 2 2
    // Turned so the camera looks straight down the row: only the nearest block shows.
    const glm::quat rowAlongView = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
    stage.gameArea->transform()->SetRotation(rowAlongView * glm::inverse(stage.cardMgr->transform()->localRotation()));
    int reachable = 0;
    for (Card3D* card : Cards()) reachable += game::BoardAutoPlayer::PickPoint(*card) ? 1 : 0;
    ASSERT_EQ(reachable, 1);

    const auto result = RunBot();
    EXPECT_TRUE(result.won) << result.reason;
    EXPECT_GT(result.turns, 0);
}

// Which block the bot taps first on the row 5 6 5 6 5 5: the reachable partner of a selected
// block nearest the front of the board, else the first block of the picture whose second
// reachable block comes first. Blocks out of play or out of reach count for nothing.
struct FirstTapCase {
    const char* what;
    int outOfPlay;  // a block that can no longer be selected, or -1
    int hidden;     // a block no ray can reach, or -1
    int selected;   // a block the player selected before the bot starts, or -1
    int tapped;     // the block the bot taps
};

class BotFirstTapTest : public BoardTest, public ::testing::WithParamInterface<FirstTapCase> {};

TEST_P(BotFirstTapTest, TheBotTapsThePairWhoseSecondReachableBlockComesFirst) {
    const FirstTapCase& c = GetParam();
    StartLevel(4);
    const std::vector<Card3D*> cards = Cards();
    ASSERT_EQ(cards.size(), 6u);
    if (c.selected >= 0) {
        Tap(At(cards[size_t(c.selected)]));
        ASSERT_EQ(Selected(), cards[size_t(c.selected)]);
    }
    if (c.outOfPlay >= 0) cards[size_t(c.outOfPlay)]->IfCanSelect = false;
    if (c.hidden >= 0) cards[size_t(c.hidden)]->Body()->SetActive(false);

    auto* bot = engine::GameObject::Create("Bot")->AddComponent<game::BoardAutoPlayer>();
    bot->Play(stage.control, stage.cardMgr, {});
    const Card3D* before = Selected();
    for (int frame = 0; frame < 30 && Selected() == before; ++frame) engine->Step(DT);
    if (c.selected < 0) {
        EXPECT_EQ(Selected(), cards[size_t(c.tapped)]);
        return;
    }
    // The tap matched: the selected block and the tapped one left together.
    EXPECT_EQ(Selected(), nullptr);
    ASSERT_EQ(stage.control->DestroyList().size(), 2u);
    EXPECT_EQ(stage.control->DestroyList()[1].Get(), cards[size_t(c.tapped)]->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Row, BotFirstTapTest,
                         ::testing::Values(FirstTapCase{"every block in reach", -1, -1, -1, 0},
                                           FirstTapCase{"the first 5 out of play", 0, -1, -1, 1},
                                           FirstTapCase{"the second 5 out of reach", -1, 2, -1, 1},
                                           FirstTapCase{"the first 6 out of reach", -1, 1, -1, 0},
                                           FirstTapCase{"a 6 selected", -1, -1, 1, 3},
                                           FirstTapCase{"a 5 selected, its nearest partner hidden", -1, 2, 0, 4},
                                           FirstTapCase{"the last 5 selected", -1, -1, 5, 0}));

TEST_F(BoardTest, TheBotReportsABoardWithoutBlocksAsStuck) {
    DynamicData::Ins().SetModelShapes({});
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHECK_LEVEL, {Vudura::Object(1)});
    const auto result = RunBot();
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.reason, "the level has no blocks to play");
}

}  // namespace
}  // namespace boardtest
