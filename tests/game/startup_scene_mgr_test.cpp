/*
 * Tests SceneMgrBehaviour on a started start-up scene: the version label it adds to the top
 * canvas, and what it clears on a scene change. SetUp writes an empty settings object and starts
 * the game; the tests then call the manager and look at the result through GameObject::Find and
 * the global UI manager's view table. The label lives under Main/Canvas4, so one test removes that
 * canvas first to see that no label appears elsewhere.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/scene/GlobalUIMgrBehaviour.h"
#include "framework/scene/SceneMgrBehaviour.h"
#include "framework/ui/PopUIView.h"
#include "framework/ui/UIViewIDConstants.h"
#include "startup_fixture.h"

namespace {

using engine::GameObject;

class SceneMgrTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        WriteInstallSettings("{}");
        Start();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use Ins()
        // without a null check.
        ASSERT_NE(Vudura::SceneMgrBehaviour::Ins(), nullptr);
    }
};

TEST_F(SceneMgrTest, VersionLabelSitsBottomRightOfTheTopLayer) {
    Vudura::SceneMgrBehaviour::Ins()->ShowGameVersionUI();
    GameObject* label = GameObject::Find("Main/Canvas4/version");
    ASSERT_NE(label, nullptr);
    auto* rect = label->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(172.0f, 30.0f));
    EXPECT_EQ(rect->pivot(), glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(rect->anchorMin(), glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(rect->anchorMax(), glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(glm::vec2(label->transform()->localPosition()), glm::vec2(107.0f, 1.0f));
    auto* text = label->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), std::string("V") + CUBEPAIRS_VERSION);
    EXPECT_EQ(text->fontSize(), 20);
    EXPECT_FALSE(text->raycastTarget());
    EXPECT_GT(text->outlineDistance(), 0.0f);
}

TEST_F(SceneMgrTest, NoVersionLabelWithoutTheTopLayer) {
    engine::Destroy(GameObject::Find("Main/Canvas4"));
    // The frame lets a removal that is put off to the end of the frame take effect before the
    // label is asked for.
    engine.Step(FRAME);
    Vudura::SceneMgrBehaviour::Ins()->ShowGameVersionUI();
    EXPECT_EQ(GameObject::Find("version"), nullptr);
}

TEST_F(SceneMgrTest, SceneChangeForgetsPopupsAndHidesTheMask) {
    auto* global = GameObject::Find("GlobalMgr/Init")->GetComponent<Vudura::GlobalUIMgrBehaviour>();
    Vudura::UIMgr* table = global->UIMgrObj();
    GameObject* layer = GameObject::Find("Main/Canvas3");
    GameObject* popupRoot = GameObject::Create("Popup", layer);
    auto popup = std::make_shared<Vudura::PopUIView>(50, popupRoot, global);
    Vudura::PopUIView::PopUiMgr.Push(popup);
    // The mask has to be up before the scene change, or the IsHide check at the end would pass
    // without anything having hidden it.
    Vudura::VelmarFacade::Ins().SendNotification(
        "SHOW_MASK_VIEW", Vudura::Body::ValueFactory(Vudura::Object(popupRoot->transform())));
    ASSERT_TRUE(table->IsShow(Vudura::UIViewIDConstants::MASK_VIEW));

    Vudura::SceneMgrBehaviour::Ins()->ChangeSceneEvent();
    EXPECT_EQ(Vudura::PopUIView::PopUiMgr.Count(), 0);
    EXPECT_TRUE(table->IsHide(Vudura::UIViewIDConstants::MASK_VIEW));
}

}  // namespace
