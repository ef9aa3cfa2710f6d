#include <gtest/gtest.h>

#include "board_fixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/Material.h"
#include "game/core/Card3DTags.h"

namespace boardtest {
namespace {

using game::Card3D;

TEST_F(BoardTest, TapsSelectDeselectAndMoveTheSelection) {
    StartLevel(1);
    Card3D* a = Card(0);  // picture 1
    Card3D* b = Card(1);  // picture 2
    const auto shared = a->OriginalMaterial();

    Tap(At(a));
    ASSERT_EQ(Selected(), a);
    // The glow is drawn through a copy; the block's normal look is untouched.
    EXPECT_NE(a->Renderer()->sharedMaterial(), shared);
    EXPECT_FLOAT_EQ(a->Renderer()->sharedMaterial()->GetFloat("_RimIntensity"), 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_RimIntensity"), 0.0f);

    // Tapping it again puts it back, still and in its normal look.
    Tap(At(a));
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(a->Renderer()->sharedMaterial(), shared);
    EXPECT_FLOAT_EQ(glm::length(a->transform()->localEulerAngles()), 0.0f);

    // Two different pictures leave only the second selected.
    Tap(At(a));
    Tap(At(b));
    EXPECT_EQ(Selected(), b);
    EXPECT_EQ(a->Renderer()->sharedMaterial(), shared);
    EXPECT_EQ(stage.cardMgr->List_AllCard.size(), 4u);
}

TEST_F(BoardTest, AMatchedPairLeavesTheBoardShrinksAndFalls) {
    StartLevel(1);
    EventCounter addTime(Vudura::MessageDef::ADD_TIME);
    Card3D* a = Card(0);
    Card3D* c = Card(2);  // the other picture 1
    const float startY = c->Body()->transform()->position().y;

    Tap(At(a));
    Tap(At(c));
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(addTime.count, 1);
    ASSERT_EQ(stage.cardMgr->List_AllCard.size(), 2u);
    EXPECT_EQ(Card(0)->GetContent(), "imageMat 2");
    ASSERT_EQ(stage.control->DestroyList().size(), 2u);
    EXPECT_EQ(stage.control->DestroyList()[0].Get(), a->gameObject());
    EXPECT_EQ(stage.control->DestroyList()[1].Get(), c->gameObject());
    EXPECT_TRUE(c->Body()->CompareTag(game::Card3DTags::ELIMINATED));
    EXPECT_EQ(c->gameObject()->parent(), stage.destroyArea);

    engine->StepSeconds(0.5f, DT);
    EXPECT_NEAR(c->Body()->transform()->localScale().x, 0.2f, 1e-4f);
    EXPECT_FALSE(c->BodyRigidbody()->isKinematic());
    EXPECT_LT(c->Body()->transform()->position().y, startY);

    // A falling block is no longer picked: a tap where it is selects nothing.
    if (auto at = game::BoardAutoPlayer::PickPoint(*c)) {
        Tap(*at);
        EXPECT_EQ(Selected(), nullptr);
    }
}

TEST_F(BoardTest, AHiddenBlockIsPickedOnlyOnceTheBoardIsTurnedToShowIt) {
    StartLevel(2);
    Card3D* hidden = nullptr;
    for (Card3D* card : Cards())
        if (!game::BoardAutoPlayer::PickPoint(*card)) hidden = card;
    ASSERT_NE(hidden, nullptr) << "one layer's middle should hide behind the other";

    // A tap where its centre shows hits the block in front of it.
    const auto camera = stage.camera;
    const glm::vec3 centre = camera->WorldToScreenPoint(hidden->Renderer()->transform()->position());
    Tap(glm::vec2(centre));
    ASSERT_NE(Selected(), nullptr);
    EXPECT_NE(Selected(), hidden);
    Tap(At(Selected()));  // put it back
    ASSERT_EQ(Selected(), nullptr);

    // Turned far enough round, the hidden side faces the camera.
    std::optional<glm::vec2> reach;
    for (int turn = 0; turn < 12 && !reach; ++turn) {
        Drag({270.0f, 480.0f}, {10.0f, 0.0f}, 6);
        engine->StepSeconds(0.6f, DT);
        reach = game::BoardAutoPlayer::PickPoint(*hidden);
    }
    ASSERT_TRUE(reach.has_value());
    Tap(*reach);
    EXPECT_EQ(Selected(), hidden);
}

TEST_F(BoardTest, ADragTurnsTheBoardKeepsTurningAfterReleaseAndPicksNothing) {
    StartLevel(1);
    const glm::quat before = AreaRotation();
    // Starting on a block: a drag is never a tap, wherever it begins.
    const glm::vec2 from = At(Card(0));
    Drag(from, {6.0f, 0.0f}, 5);
    const glm::quat released = AreaRotation();
    EXPECT_LT(std::abs(glm::dot(before, released)), 0.9999f) << "the drag should have turned the board";
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_FALSE(stage.control->IsRotating());

    // The release turn carries the last frame's motion on for half a second: 6 px -> 3 degrees.
    engine->StepSeconds(0.6f, DT);
    const glm::quat settled = AreaRotation();
    const float after = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(released, settled)))));
    EXPECT_NEAR(after, 3.0f, 0.2f);
    engine->StepSeconds(0.3f, DT);
    EXPECT_GT(std::abs(glm::dot(settled, AreaRotation())), 0.99999f) << "and then stop";
}

TEST_F(BoardTest, APressHeldSixtyFramesIsNoTapButFiftyNineIs) {
    StartLevel(1);
    const glm::vec2 at = At(Card(0));
    Hold(at, 60);
    EXPECT_EQ(Selected(), nullptr);
    Hold(at, 59);
    EXPECT_EQ(Selected(), Card(0));
}

TEST_F(BoardTest, APressThatStartsOnTheInterfaceNeitherTurnsNorPicks) {
    StartLevel(1);
    const glm::vec2 button(270.0f, 60.0f);
    // Only the bottom strip is interface, as a button bar would be.
    engine::Input::SetPointerOverUiQuery([button](int) { return engine::Input::mousePosition().y < button.y + 40.0f; });
    const glm::quat before = AreaRotation();
    const glm::vec2 block = At(Card(0));

    // Pressed on the button, dragged up over the board and released on a block.
    engine::InputInjector::PointerDown(button);
    engine->Step(DT);
    const int moves = 10;
    for (int i = 1; i <= moves; ++i) {
        engine::InputInjector::PointerMove(glm::mix(button, block, float(i) / moves));
        engine->Step(DT);
    }
    engine::InputInjector::PointerUp(block);
    engine->StepFrames(2, DT);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_GT(std::abs(glm::dot(before, AreaRotation())), 0.99999f);
    EXPECT_FALSE(stage.control->m_bIsClickInUI) << "the release ends the interface press";

    // The next press on the board is an ordinary tap again.
    Tap(block);
    EXPECT_EQ(Selected(), Card(0));
}

TEST_F(BoardTest, TheSetUpForgetsAnInterfacePressStillHeld) {
    StartLevel(1);
    engine::Input::SetPointerOverUiQuery([](int) { return true; });
    engine::InputInjector::PointerDown({270.0f, 480.0f});
    engine->Step(DT);
    ASSERT_TRUE(stage.control->m_bIsClickInUI);
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::CHECK_LEVEL, {Vudura::Object(1)});
    EXPECT_FALSE(stage.control->m_bIsClickInUI);
}

}  // namespace
}  // namespace boardtest
