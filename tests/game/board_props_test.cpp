/*
 * Plays the board's props on real levels: the shuffle, the gold finger, the hint and the shake
 * that goes with them. A test starts a level, sets a prop going through the control and the flags
 * in DynamicData, then taps blocks or steps the engine and looks at the blocks left, the selection
 * and the materials. A shuffle spans simulated time, so its flag and positions are checked between
 * steps, while pair removal and hints show up straight after a tap.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board_fixture.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/Material.h"
#include "engine/tween/Tweens.h"
#include "game/core/CardColorConstant.h"

namespace boardtest {
namespace {

using game::Card3D;
using game::DynamicData;

// Orders by x, then y, then z, so two lists compare as the same set of places whichever block
// holds which. It works on a copy, which leaves the caller's list in board order for the
// order-sensitive check.
std::vector<glm::vec3> Sorted(std::vector<glm::vec3> v) {
    std::sort(v.begin(), v.end(), [](const glm::vec3& a, const glm::vec3& b) {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    });
    return v;
}

// The rearrange prop as the in-game screen runs it.
void Rearrange(game::RayCastHitControl& control) {
    // Raised before the control runs: a shuffle with fewer than two blocks lowers the flag again
    // before returning, and a flag set afterwards would stay up.
    DynamicData::Ins().bIsRearranging = true;
    control.EmptyPreCard();
    control.Rearrange3DBlocks();
}

TEST_F(BoardTest, AShuffleWhileABlockIsSelectedDropsItAndMovesEveryBlockToAPlaceHeldBefore) {
    StartLevel(1);
    // A fixed seed keeps the permutation the same on each run; a random one could leave every
    // block where it was and fail the check that something moved.
    stage.control->SetRandomSeed(7);
    const auto before = stage.cardMgr->GetAliveBlocksLocalPositionList();
    Tap(At(Card(0)));
    ASSERT_EQ(Selected(), Card(0));

    Rearrange(*stage.control);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(Card(0)->Renderer()->sharedMaterial(), Card(0)->OriginalMaterial());
    EXPECT_TRUE(DynamicData::Ins().bIsRearranging);

    // Taps wait for the shuffle.
    engine->StepSeconds(0.2f, DT);
    // A block on the move may offer no point to tap; the tap is then left out and the selection
    // must still be empty.
    if (auto at = game::BoardAutoPlayer::PickPoint(*Card(1))) Tap(*at);
    EXPECT_EQ(Selected(), nullptr);

    // With the 0.2 s above this makes 0.8 s since the start, enough for the last move to land and
    // lower the flag.
    engine->StepSeconds(0.6f, DT);
    EXPECT_FALSE(DynamicData::Ins().bIsRearranging);
    const auto after = stage.cardMgr->GetAliveBlocksLocalPositionList();
    // Equal once sorted means no place was lost or used twice; unequal in board order means at
    // least one block changed place.
    EXPECT_EQ(Sorted(after), Sorted(before));
    EXPECT_NE(after, before) << "seed 7 moves at least one block";
    // Pictures and cells stay with their blocks.
    EXPECT_EQ(Card(0)->GetContent(), "imageMat 1");
    // The cell is not updated by the move, so after a shuffle it no longer tells where the block
    // stands.
    EXPECT_EQ(Card(0)->GetPosTiled(), (game::Card3D::Cell{2, 2, 0}));

    Tap(At(Card(1)));
    EXPECT_EQ(Selected(), Card(1));
}

TEST_F(BoardTest, AShuffleOfFewerThanTwoBlocksEndsAtOnce) {
    StartLevel(1);
    Tap(At(Card(0)));
    // Card(i) counts the blocks still on the board: once 0 and 2 are gone, the remaining two
    // answer to 0 and 1.
    Tap(At(Card(2)));
    Tap(At(Card(0)));
    Tap(At(Card(1)));
    ASSERT_TRUE(stage.cardMgr->List_AllCard.empty());
    EXPECT_FALSE(stage.control->CanRearrange());
    Rearrange(*stage.control);
    EXPECT_FALSE(DynamicData::Ins().bIsRearranging);
}

TEST_F(BoardTest, StoppingTheShakesDuringAShuffleLandsTheBlocksAndEndsIt) {
    StartLevel(1);
    stage.control->SetRandomSeed(3);
    Rearrange(*stage.control);
    engine->StepSeconds(0.2f, DT);
    // The settings popup stops every shake; the moves must not be left half way.
    stage.control->KillShakeAnim();
    EXPECT_FALSE(DynamicData::Ins().bIsRearranging);
    const auto now = stage.cardMgr->GetAliveBlocksLocalPositionList();
    // A move still running would change the positions during this second, so equal lists show that
    // the moves themselves ended and not just the flag.
    engine->StepSeconds(1.0f, DT);
    EXPECT_EQ(stage.cardMgr->GetAliveBlocksLocalPositionList(), now);
}

// The gold-finger prop as the in-game screen arms it.
void ArmGoldFinger(game::RayCastHitControl& control) {
    control.ShakeCard3D();
    DynamicData::Ins().SetBIsGoldFinger(true);
}

TEST_F(BoardTest, AGoldFingerRemovesThePickedBlockAndTheFirstOfItsPictureInBoardOrder) {
    StartLevel(4);  // pictures 5 6 5 6 5 5
    EventCounter addTime(Vudura::MessageDef::ADD_TIME);
    // The pointers are taken once because board indexes shift with each removal; after a removal
    // only surviving blocks are used through them.
    const auto cards = Cards();
    ArmGoldFinger(*stage.control);
    EXPECT_TRUE(engine::Tweens::IsTweening(cards[3]->transform())) << "every block shakes";

    Tap(At(cards[4]));
    EXPECT_FALSE(DynamicData::Ins().bIsGoldFinger());
    EXPECT_EQ(addTime.count, 1);
    // Block 4 carries picture 5, and the first other 5 from the front of 5 6 5 6 5 5 is block 0,
    // so 1, 2, 3 and 5 remain.
    EXPECT_EQ(Cards(), (std::vector<Card3D*>{cards[1], cards[2], cards[3], cards[5]}));
    EXPECT_FALSE(engine::Tweens::IsTweening(cards[3]->transform())) << "the shaking stops";
    EXPECT_EQ(Selected(), nullptr);
}

TEST_F(BoardTest, AGoldFingerLeavesASelectedBlockOfAnotherPictureSelected) {
    StartLevel(4);
    const auto cards = Cards();
    Tap(At(cards[1]));  // picture 6
    ArmGoldFinger(*stage.control);
    Tap(At(cards[0]));  // picture 5: removes blocks 0 and 2
    EXPECT_EQ(Cards(), (std::vector<Card3D*>{cards[1], cards[3], cards[4], cards[5]}));
    EXPECT_EQ(Selected(), cards[1]);
    // The selection still pairs as usual.
    Tap(At(cards[3]));
    // Blocks 1 and 3 both carry picture 6, so this one tap completes the pair begun before the
    // gold finger.
    EXPECT_EQ(Cards(), (std::vector<Card3D*>{cards[4], cards[5]}));
}

TEST_F(BoardTest, AGoldFingerThatRemovesTheSelectedBlockDropsTheSelection) {
    StartLevel(4);
    const auto cards = Cards();
    Tap(At(cards[0]));  // picture 5, the partner the gold finger will find first
    ArmGoldFinger(*stage.control);
    // The partner search from the front finds block 0, which is the selected one, so the selection
    // has to go with it.
    Tap(At(cards[2]));
    EXPECT_EQ(Cards(), (std::vector<Card3D*>{cards[1], cards[3], cards[4], cards[5]}));
    EXPECT_EQ(Selected(), nullptr);
    // Picture 5 pairs with picture 5 only: a lone block is never eliminated.
    Tap(At(cards[4]));
    // Had the old selection of picture 5 survived, this tap would have paired with it; instead it
    // is a first pick and all four blocks stay.
    EXPECT_EQ(Selected(), cards[4]);
    EXPECT_EQ(stage.cardMgr->List_AllCard.size(), 4u);
}

TEST_F(BoardTest, AGoldFingerOnTheLastPairWinsAndIsUnusableAfterwards) {
    StartLevel(3);
    EventCounter pause(Vudura::MessageDef::START_TIME_UPDATE);
    // The control's IsGoldFinger tells whether the prop can be used, unlike the DynamicData flag,
    // which tells whether it is armed.
    ASSERT_TRUE(stage.control->IsGoldFinger());
    ArmGoldFinger(*stage.control);
    Tap(At(Card(0)));
    EXPECT_TRUE(stage.cardMgr->List_AllCard.empty());
    EXPECT_EQ(pause.count, 1);
    EXPECT_FALSE(stage.control->IsGoldFinger());
}

TEST_F(BoardTest, AHintShowsTheEarliestPairAndGoesBackToNormalOnDeselection) {
    StartLevel(4);  // 5 6 5 6 5 5: the earliest pair is blocks 0 and 2
    const auto cards = Cards();
    ASSERT_TRUE(stage.control->IsTip());
    stage.control->Tip();
    // IsTip is true while a hint may be given, so it turns false as long as one is showing.
    ASSERT_FALSE(stage.control->IsTip());
    EXPECT_EQ(stage.control->GetShowTip(), cards[0]);
    EXPECT_EQ(stage.control->ShowTipPair()[1].Get(), cards[2]);
    const glm::vec4 tint = glm::vec4(140, 34, 23, 255) / 255.0f;
    EXPECT_EQ(cards[0]->Renderer()->sharedMaterial()->color(), tint);

    // A first pick outside the pair drops the hint; picking the block again deselects it.
    Tap(At(cards[1]));
    EXPECT_TRUE(stage.control->IsTip());
    for (Card3D* hinted : {cards[0], cards[2]}) {
        EXPECT_EQ(hinted->Renderer()->sharedMaterial(), hinted->OriginalMaterial());
        EXPECT_EQ(hinted->OriginalMaterial()->color(), glm::vec4(1.0f)) << "the normal look is never tinted";
    }

    // A first pick inside the pair keeps it; deselecting that block drops it.
    Tap(At(cards[1]));  // deselects block 1
    ASSERT_EQ(Selected(), nullptr);
    stage.control->Tip();
    Tap(At(cards[0]));
    EXPECT_EQ(Selected(), cards[0]);
    EXPECT_FALSE(stage.control->IsTip());
    Tap(At(cards[0]));
    EXPECT_TRUE(stage.control->IsTip());
    EXPECT_EQ(cards[2]->Renderer()->sharedMaterial(), cards[2]->OriginalMaterial());
}

TEST_F(BoardTest, AHintWithoutAPairShowsNothing) {
    StartLevel(1);
    Tap(At(Card(1)));
    Tap(At(Card(3)));  // pictures 2 gone: 1 and 1 left, then take those too
    Tap(At(Card(0)));
    Tap(At(Card(1)));
    ASSERT_TRUE(stage.cardMgr->List_AllCard.empty());
    stage.control->Tip();
    // With no pair to show, no hint state is entered and the prop stays available.
    EXPECT_TRUE(stage.control->IsTip());
    EXPECT_EQ(stage.control->GetShowTip(), nullptr);
}

TEST_F(BoardTest, ABoardSetUpForgetsTheHintWithoutRecolouring) {
    StartLevel(4);
    stage.control->Tip();
    ASSERT_FALSE(stage.control->IsTip());
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::ClEAR_SHOWTIP, {});
    EXPECT_TRUE(stage.control->IsTip());
    // The event resets the hint's state only: the tinted material stays on the renderer, whereas
    // deselection puts the original back.
    EXPECT_NE(Card(0)->Renderer()->sharedMaterial(), Card(0)->OriginalMaterial());
}

TEST_F(BoardTest, ShakingSkipsAndReportsABlockThatIsGone) {
    StartLevel(1);
    engine::ScopedLogCapture log;
    engine::Destroy(Card(3)->gameObject());
    engine->Step(DT);
    stage.control->ShakeCard3D();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "null object!"));
    // A missing block costs one log entry and does not keep block 0 from shaking.
    EXPECT_TRUE(engine::Tweens::IsTweening(Card(0)->transform()));
}

}  // namespace
}  // namespace boardtest
