#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/input/InputInjector.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioSourceMgrBehaviour.h"
#include "framework/ui/MusicEffectEventListener.h"
#include "framework/ui/OSUIView.h"
#include "framework/ui/SubUIView.h"
#include "support/UiSceneFixture.h"

using namespace Vudura;

namespace {

class EventListenerTest : public uitest::UiSceneTest {
protected:
    engine::GameObject* Control() {
        engine::GameObject* control = engine::GameObject::Create("Btn", canvas3);
        control->AddComponent<engine::Image>();
        auto* rect = engine::RectTransform::Of(control);
        rect->SetSizeDelta({200, 100});
        return control;
    }
    glm::vec2 Centre(engine::GameObject* control) {
        const engine::ScreenRect r = engine::RectTransform::Of(control)->GetScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
};

}  // namespace

TEST_F(EventListenerTest, PointerEventsReachBothCallbacksObjectOneFirst) {
    engine::GameObject* control = Control();
    EventListener* listener = EventListener::Get(control);
    EXPECT_EQ(EventListener::Get(control), listener) << "one listener per object";
    std::vector<std::string> calls;
    listener->OnDownEvent = [&](engine::GameObject* o) { calls.push_back("down " + o->GetName()); };
    listener->OnVoidDownEvent = [&] { calls.push_back("void down"); };
    listener->OnClickEvent = [&](engine::GameObject* o) { calls.push_back("click " + o->GetName()); };
    listener->OnVoidClickEvent = [&] { calls.push_back("void click"); };
    listener->OnVoidUpEvent = [&] { calls.push_back("void up"); };
    engine::InputInjector::Tap(Centre(control));
    engine.StepFrames(3, FRAME);
    EXPECT_EQ(calls, (std::vector<std::string>{"down Btn", "void down", "void up", "click Btn", "void click"}));
}

TEST_F(EventListenerTest, MusicEffectListenerSqueezesWhilePressedAndPlaysTheButtonSound) {
    engine::GameObject* control = Control();
    auto* listener = EventListener::Get<MusicEffectEventListener>(control);
    auto* audio = engine::GameObject::Create("GlobalMgr")->AddComponent<AudioSourceMgrBehaviour>();
    int clicks = 0;
    listener->OnVoidClickEvent = [&] {
        ++clicks;
        const std::vector<engine::AudioSource*> playing = audio->UsedAudioSources();
        ASSERT_EQ(playing.size(), 1u) << "the sound comes before the callbacks";
        ASSERT_NE(playing[0]->clip(), nullptr);
        EXPECT_EQ(playing[0]->clip()->GetPath(), MusicEffectEventListener::BUTTON_SOUND);
    };

    engine::InputInjector::PointerDown(Centre(control));
    engine.Step(FRAME);
    StepSeconds(0.2f);
    EXPECT_NEAR(control->transform()->localScale().x, EffectEventListener::PRESSED_SCALE, 1e-4f);
    engine::InputInjector::PointerUp(Centre(control));
    engine.Step(FRAME);
    StepSeconds(0.2f);
    EXPECT_NEAR(control->transform()->localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(clicks, 1);
}

namespace {

std::vector<std::string> g_subCalls;

class Part : public SubUIView {
public:
    explicit Part(OSUIView* parent) : SubUIView(parent), m_name("part" + std::to_string(parent->SubViews().size())) {}
    void OnControlInit() override { g_subCalls.push_back(m_name + ".OnControlInit"); }
    void OnRegControlEvent() override { g_subCalls.push_back(m_name + ".OnRegControlEvent"); }
    void OnRemove() override {
        g_subCalls.push_back(m_name + ".OnRemove root " + (ParentView()->ViewRoot() ? "kept" : "gone"));
    }

private:
    std::string m_name;
};

}  // namespace

TEST_F(EventListenerTest, ViewWithPartsRunsEachPartsStepsInOrderAndRemovesItselfFirst) {
    g_subCalls.clear();
    auto view = std::make_shared<OSUIView>(5, engine::GameObject::Create("Root", canvas3), nullptr);
    view->CreateSubUIView<Part>();
    view->CreateSubUIView<Part>();
    UIMgr table;
    table.RegUIView(5, view);
    table.UnregUIView(5);
    EXPECT_EQ(g_subCalls, (std::vector<std::string>{"part0.OnControlInit", "part1.OnControlInit",
                                                    "part0.OnRegControlEvent", "part1.OnRegControlEvent",
                                                    "part0.OnRemove root gone", "part1.OnRemove root gone"}));
    EXPECT_TRUE(view->SubViews().empty());
}
