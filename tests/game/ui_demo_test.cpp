/*
 * Drives the sample screen with injected taps at two window sizes and checks how the popup, the
 * mask, the list and the slider answer. SetUp builds the demo and runs one second of frames, so a
 * test begins with the screen and its popup both shown. Tests name objects by scene path, turn a
 * path into a screen point with CentreOf and pass the point to Tap, which also runs the frames in
 * which the answer takes place.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/messaging/Singleton.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIMgrBehaviour.h"
#include "framework/ui/UIViewIDConstants.h"
#include "game/demo/UiDemo.h"

using game::UiDemo;

namespace {

constexpr float DT = 1.0f / 60.0f;

// The sample screen through the real pointer path, on the shipped templates.
class UiDemoTest : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        // The registry is shared by the whole process, so state left by an earlier test is dropped
        // before the demo is built.
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::Screen::Set(GetParam().x, GetParam().y);
        engine.GetService<engine::Resources>().SetRoot(std::string(CUBEPAIRS_TEST_DIR) + "/../assets");
        UiDemo::Build();
        engine.StepSeconds(1.0f, DT);
        manager = engine::GameObject::Find("UIMgr")->GetComponent<game::UiDemoMgrBehaviour>();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        // The manager goes first and one frame runs before the reset, so work done in that frame
        // still meets the same singletons.
        engine::Destroy(engine::GameObject::Find("UIMgr"));
        engine.Step(DT);
        Vudura::SingletonRegistry::ResetAllForTesting();
    }

    bool Shown(int id) const { return manager->UIMgrObj()->IsShow(id); }
    engine::GameObject* Object(const char* path) const { return engine::GameObject::Find(path); }
    // A missing object or rect records a failure and gives (-1, -1), a point off the screen, so
    // the test carries on without touching a null pointer.
    glm::vec2 CentreOf(const char* path) const {
        engine::GameObject* object = Object(path);
        EXPECT_NE(object, nullptr) << path;
        engine::RectTransform* rect = object ? engine::RectTransform::Of(object) : nullptr;
        EXPECT_NE(rect, nullptr) << path;
        return rect ? rect->GetScreenRect().Centre() : glm::vec2(-1.0f);
    }
    void Tap(glm::vec2 at) {
        engine::InputInjector::Tap(at);
        // Half a second is 30 frames at DT, time for the press to be handled and the view to open
        // or close.
        engine.StepSeconds(0.5f, DT);
    }

    engine::Engine engine;
    game::UiDemoMgrBehaviour* manager = nullptr;
};

TEST_P(UiDemoTest, ThePopupOpensOverTheScreenWithTheMaskBetween) {
    ASSERT_TRUE(Shown(UiDemo::VIEW_ID));
    ASSERT_TRUE(Shown(UiDemo::POPUP_ID));
    engine::GameObject* popup = Object("Main/Canvas3/UiDemoPopup");
    engine::GameObject* mask = Object("Main/Canvas3/MaskView");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->activeInHierarchy());
    // Siblings draw in index order, so with the mask at n the popup must sit at n + 1, right on
    // top of it.
    EXPECT_EQ(mask->transform()->GetSiblingIndex() + 1, popup->transform()->GetSiblingIndex());

    // The mask swallows presses meant for the screen below.
    Tap(CentreOf("Main/Canvas3/UiDemoView/Panel/OpenPopupSlot/OpenPopup"));
    EXPECT_TRUE(Shown(UiDemo::POPUP_ID));

    Tap(CentreOf("Main/Canvas3/UiDemoPopup/Window/CloseSlot/Close"));
    EXPECT_FALSE(Shown(UiDemo::POPUP_ID));
    EXPECT_FALSE(mask->activeInHierarchy());

    // With the popup gone, the screen's own button brings it back.
    Tap(CentreOf("Main/Canvas3/UiDemoView/Panel/OpenPopupSlot/OpenPopup"));
    EXPECT_TRUE(Shown(UiDemo::POPUP_ID));
    EXPECT_TRUE(mask->activeInHierarchy());
}

TEST_P(UiDemoTest, TheListAndTheSliderAnswerThePointer) {
    // The popup starts open and its mask would take the taps meant for the list and slider, so it
    // is closed first.
    Tap(CentreOf("Main/Canvas3/UiDemoPopup/Window/CloseSlot/Close"));
    auto* list = Object("Main/Canvas3/UiDemoView/Panel/List")->GetComponent<engine::LoopScrollList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->itemCount(), UiDemo::LIST_ITEMS);
    EXPECT_LT(list->createdItemCount(), 15) << "only what shows, and a few spare";
    engine::GameObject* first = list->ItemAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponentInChildren<engine::Text>(true)->text(), "Level 1");

    auto* slider = Object("Main/Canvas3/UiDemoView/Panel/Slider")->GetComponent<engine::Slider>();
    const engine::ScreenRect track = engine::RectTransform::Of(slider->gameObject())->GetScreenRect();
    // A track 400 wide starting at x 70 is tapped at x 170, and the handle may then be at most 12
    // away from that.
    Tap({track.x + track.width * 0.25f, track.y + track.height * 0.5f});
    EXPECT_NEAR(slider->value(), 0.25f, 0.03f);
    const glm::vec2 handle = CentreOf("Main/Canvas3/UiDemoView/Panel/Slider/HandleArea/Handle");
    EXPECT_NEAR(handle.x, track.x + track.width * 0.25f, track.width * 0.03f) << "the handle follows the value";
    auto* label = Object("Main/Canvas3/UiDemoView/Panel/SliderLabel")->GetComponent<engine::Text>();
    EXPECT_NE(label->text().find("25%"), std::string::npos) << label->text();
}

// The lambda names the runs by size, such as 540x960, one portrait and one landscape.
INSTANTIATE_TEST_SUITE_P(WindowSizes, UiDemoTest, ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1280, 720)),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
