#pragma once

// The guided first level on the shipped in-game screen, driven as a player drives it.

#include <gtest/gtest.h>

#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Paths.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/Card3D.h"
#include "game/core/Card3DGuide.h"
#include "game/core/GuiderConstants.h"
#include "game/core/GuiderController.h"
#include "game/progress/DataManager.h"
#include "game/progress/PrefsHelper.h"
#include "game/screens/HallLevelStarter.h"
#include "hud_screens_fixture.h"
#include "support/TempDir.h"

namespace guidetest {

using game::GuiderConstants;

// The in-game screen with the shipped chapter table, started as the hall starts the tutorial.
class GuideTest : public hudtest::HudScreensTest {
protected:
    void SetUp() override {
        m_previousDataDir = engine::Paths::DataDir();
        engine::Paths::SetDataDir(m_dir.Dir());
        HudScreensTest::SetUp();
        game::DataManager::Ins().LoadAll();
    }
    void TearDown() override {
        HudScreensTest::TearDown();
        engine::Paths::SetDataDir(m_previousDataDir);
    }

    // The names of the analytics events written so far, in order.
    std::vector<std::string> Analytics() const {
        std::vector<std::string> names;
        std::ifstream in(m_dir.File("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"].get<std::string>());
        return names;
    }

    testsupport::TempDir m_dir;
    std::string m_previousDataDir;

    // What the hall's start button does on a fresh install, up to the selectable pair.
    void StartFromHall() {
        game::HallLevelStarter::StartGuidedFromHall();
        engine.StepSeconds(game::HallLevelStarter::START_GUIDER_FROM_HALL_DELAY + 0.05f, DT);
        ASSERT_TRUE(Guide() && Guide()->InGuide());
        engine.StepSeconds(game::Card3DGuide::UPDATE_BLOCKS_DELAY + 0.1f, DT);
    }

    game::Card3DGuide* Guide() const { return hud->ViewRoot()->GetComponentInChildren<game::Card3DGuide>(true); }
    game::GuiderController* Guider() const { return Guide() ? Guide()->Guider() : nullptr; }
    int Step() const { return game::DynamicData::Ins().GuideStepIndex; }
    engine::Transform* Area() const { return Board()->GameArea()->transform(); }

    // Block i of the tutorial layout (its layout order), while it is on the board.
    game::Card3D* Block(size_t i) const {
        for (const auto& entry : Board()->List_AllCard)
            if (game::Card3D* card = Board()->CardOf(entry.Get()); card && card->GetPosTiled() == GuiderConstants::GuiderPos[i])
                return card;
        return nullptr;
    }

    // The screen point of a face of the block that a ray from the camera reaches first.
    std::optional<glm::vec2> VisiblePoint(game::Card3D* card) const {
        engine::Camera* camera = engine::Camera::main();
        if (!camera || !card) return std::nullopt;
        engine::Transform* t = card->transform();
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f}) {
                glm::vec3 local(0.0f);
                local[axis] = 0.45f * sign;
                const glm::vec3 screen = camera->WorldToScreenPoint(t->TransformPoint(local));
                if (screen.z <= 0.0f) continue;
                engine::RaycastHit hit;
                if (engine::Physics::Raycast(camera->ScreenPointToRay(glm::vec2(screen)), hit) &&
                    hit.gameObject->GetComponentInParent<game::Card3D>() == card)
                    return glm::vec2(screen);
            }
        return std::nullopt;
    }

    void TapBlock(size_t i) {
        game::Card3D* card = Block(i);
        ASSERT_NE(card, nullptr) << "block " << i;
        const auto at = VisiblePoint(card);
        ASSERT_TRUE(at.has_value()) << "block " << i << " cannot be seen";
        engine::InputInjector::Tap(*at);
        engine.StepFrames(4, DT);
    }

    // A drag from the middle of the board, `step` pixels a frame, until the guide moves on or
    // `moves` frames have passed. Returns the frames it took.
    int DragUntilStepChanges(glm::vec2 step, int moves) {
        const glm::vec2 from(270.0f, 430.0f);
        const int before = Step();
        engine::InputInjector::PointerDown(from);
        engine.Step(DT);
        int i = 1;
        for (; i <= moves && Step() == before; ++i) {
            engine::InputInjector::PointerMove(from + step * float(i));
            engine.Step(DT);
        }
        engine::InputInjector::PointerUp(from + step * float(i));
        engine.StepFrames(3, DT);
        return i;
    }

    std::vector<size_t> Selectable() const {
        std::vector<size_t> out;
        for (size_t i = 0; i < GuiderConstants::GuiderPos.size(); ++i)
            if (game::Card3D* card = Block(i); card && card->IfCanSelect) out.push_back(i);
        return out;
    }

    std::string GuideText() const { return Guider()->guideText()->text(); }
    bool FinishShown() const { return Guider()->guideButtonObj()->activeInHierarchy(); }

    static void ExpectEuler(const glm::vec3& euler, const glm::vec3& expected) {
        const glm::quat a = engine::Transform::EulerToQuat(euler);
        const glm::quat b = engine::Transform::EulerToQuat(expected);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << euler.x << ", " << euler.y << ", " << euler.z;
    }

    // Steps 1 to 5 as the player plays them.
    void PlayToFinish() {
        TapBlock(0);
        TapBlock(1);
        ASSERT_EQ(Step(), 2);
        PlayToFinishFromStep2();
    }
    void PlayToFinishFromStep2() {
        ASSERT_LT(DragUntilStepChanges({8.0f, 0.0f}, 120), 120);
        ASSERT_EQ(Step(), 3);
        engine.StepSeconds(0.1f, DT);
        TapBlock(5);
        TapBlock(6);
        ASSERT_EQ(Step(), 4);
        ASSERT_LT(DragUntilStepChanges({0.0f, 6.0f}, 120), 120);
        ASSERT_EQ(Step(), 5);
        engine.StepSeconds(0.1f, DT);
        TapBlock(2);
        TapBlock(7);
        ASSERT_EQ(Step(), 6);
    }
};

}  // namespace guidetest
