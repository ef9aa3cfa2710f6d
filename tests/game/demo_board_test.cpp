/*
 * Drives a demo board with injected taps and drags and checks selection, removal of matching pairs
 * and rotation with coasting. Each test gets its own engine and board, and reads the screen
 * positions it will touch from Visible(). Injected input is followed by engine steps before the
 * board is read, since the results are checked on state that the stepped frames have updated.
 */
#include <gtest/gtest.h>

#include <map>

#include "demo_board_fixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/Material.h"

using game::DemoBoard;

namespace {

constexpr float DT = 1.0f / 60.0f;

class DemoBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Set(540, 960);
        board = DemoBoard::Build();
        engine.Step(DT);
    }

    void Tap(glm::vec2 at) {
        engine::InputInjector::Tap(at);
        // Three frames, 0.05 s of game time, pass before this returns, so a test can check the
        // selection straight after a tap.
        engine.StepFrames(3, DT);
    }

    // The visible cubes, by index, with where their face centre shows.
    std::map<int, glm::vec2> Visible() const {
        // The map is ordered by index, so begin() is the lowest-numbered visible cube. A cube
        // whose face centre does not show gets no entry.
        std::map<int, glm::vec2> out;
        for (size_t i = 0; i < board->blocks().size(); ++i)
            if (auto at = demo_test::VisibleFaceCentre(board->blocks()[i])) out[int(i)] = *at;
        return out;
    }

    engine::Engine engine;
    // Set by SetUp(); the fixture never deletes it.
    DemoBoard* board = nullptr;
};

TEST_F(DemoBoardTest, ATapLightsTheCubeThroughItsOwnMaterialCopy) {
    const auto visible = Visible();
    ASSERT_GE(visible.size(), 8u) << "the front of the board should show";
    const auto [index, at] = *visible.begin();
    const auto& block = board->blocks()[size_t(index)];
    // Taken before the tap, so the checks below can tell the cube's own copy from the material it
    // started with, and see the original come back once the cube is deselected.
    const auto shared = block.renderer->sharedMaterial();

    Tap(at);
    ASSERT_EQ(board->selected(), index);
    ASSERT_TRUE(block.renderer->hasOwnMaterial());
    EXPECT_NE(block.renderer->sharedMaterial(), shared);
    EXPECT_FLOAT_EQ(block.renderer->sharedMaterial()->GetFloat("_RimIntensity"), 1.0f);
    // The picture material every other cube with this picture draws is left alone.
    EXPECT_FALSE(shared->HasFloat("_RimIntensity"));

    Tap(at);
    EXPECT_EQ(board->selected(), -1);
    EXPECT_EQ(block.renderer->sharedMaterial(), shared);
}

TEST_F(DemoBoardTest, APairOfTheSamePictureFallsAndCanNoLongerBePicked) {
    const auto visible = Visible();
    int first = -1, second = -1;
    // The break below leaves only the inner loop; the test on second ends the outer one.
    for (auto a = visible.begin(); a != visible.end() && second < 0; ++a)
        for (auto b = std::next(a); b != visible.end(); ++b)
            if (board->blocks()[size_t(a->first)].picture == board->blocks()[size_t(b->first)].picture) {
                first = a->first;
                second = b->first;
                break;
            }
    ASSERT_GE(second, 0) << "the board should show a matching pair";
    const float startY = board->blocks()[size_t(first)].transform->position().y;

    // Both taps use positions measured before either of them, so this relies on the first tap
    // leaving the second cube where it was.
    Tap(visible.at(first));
    Tap(visible.at(second));
    EXPECT_TRUE(board->blocks()[size_t(first)].removed);
    EXPECT_TRUE(board->blocks()[size_t(second)].removed);
    EXPECT_EQ(board->selected(), -1);

    engine.StepSeconds(1.5f, DT);
    EXPECT_LT(board->blocks()[size_t(first)].transform->position().y, startY - 2.0f);
    // What lay behind the pair is now in view instead.
    Tap(visible.at(first));
    // The tap goes to the old spot of a removed cube; any other cube, or none, may be selected
    // now.
    EXPECT_NE(board->selected(), first);
}

TEST_F(DemoBoardTest, ADragTurnsTheBoardAndPicksNothing) {
    engine::Transform* root = board->transform();
    const glm::quat before = root->rotation();
    const glm::vec2 from = Visible().begin()->second;

    engine::InputInjector::PointerDown(from);
    engine.Step(DT);
    // Each move is measured from the starting point: 12, 24 and so on up to 120 pixels, one per
    // frame, which is where the pointer is released.
    for (int i = 1; i <= 10; ++i) {
        engine::InputInjector::PointerMove(from + glm::vec2(12.0f * float(i), 0.0f));
        engine.Step(DT);
    }
    engine::InputInjector::PointerUp(from + glm::vec2(120.0f, 0.0f));
    engine.Step(DT);
    const glm::quat released = root->rotation();
    // The absolute dot product of two unit quaternions is the cosine of half the angle between
    // them, with the sign dropped because q and -q are the same rotation. Below 0.999 means a turn
    // of more than about 5 degrees.
    EXPECT_LT(std::abs(glm::dot(before, released)), 0.999f) << "the board should have turned";
    EXPECT_EQ(board->selected(), -1);

    // It coasts on after release, then comes to rest.
    engine.StepFrames(5, DT);
    EXPECT_LT(std::abs(glm::dot(released, root->rotation())), 0.99999f);
    engine.StepSeconds(5.0f, DT);
    const glm::quat rest = root->rotation();
    engine.StepFrames(30, DT);
    // After five seconds of coasting, half a second more may turn the board by less than about
    // 0.16 degrees.
    EXPECT_GT(std::abs(glm::dot(rest, root->rotation())), 0.999999f);
}

}  // namespace
