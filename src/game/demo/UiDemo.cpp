/*
 * Sets up a small set of screens to try the interface controls on: canvas layers, a manager that
 * registers views with their mediators, and the listeners that tie controls to labels. Showing and
 * hiding go through facade notifications, both at startup and from the buttons, so the views never
 * touch each other. Controls are looked up by name and each use is guarded, so a template without
 * one of them loses only that feature.
 */
#include "game/demo/UiDemo.h"

#include <cmath>

#include "engine/i18n/Tr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/ui/UIViewIDConstants.h"
#include "framework/ui/overlays/MaskMediator.h"
#include "framework/ui/overlays/MaskUIView.h"
#include "game/screens/ViewControls.h"

namespace game {
namespace {

const char* const VIEW_TEMPLATE = "Prefabs/Demo/UiDemoView";
const char* const POPUP_TEMPLATE = "Prefabs/Demo/UiDemoPopup";

// A screen layer: a canvas that shows the whole portrait layout in any window.
engine::GameObject* Layer(const char* name, engine::GameObject* parent, int order) {
    engine::GameObject* layer = engine::GameObject::Create(name, parent);
    layer->AddComponent<engine::CanvasScaler>()->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
    layer->AddComponent<engine::Canvas>()->SetSortingOrder(order);
    return layer;
}

// Routines (popup animations, delays) need a host object that lives as long as the screens.
class UiDemoRoutineHost final : public engine::Component {
public:
    std::string TypeName() const override { return "UiDemoRoutineHost"; }
};

}  // namespace

void UiDemo::Build() {
    // The host is handed over before the manager exists, so routines started while the screens are
    // being set up already have a behaviour to run on.
    auto* host = engine::GameObject::Create("GlobalMgr")->AddComponent<UiDemoRoutineHost>();
    Vudura::SimpleRoutineMgr::Ins().SetBehaviour(host);
    Layer("Canvas1", nullptr, 1);
    engine::GameObject* canvas2 = Layer("Canvas2", nullptr, 2);
    engine::RectTransform::Require(engine::GameObject::Create("Global", canvas2))->StretchToParent();
    // Main is a plain object that only groups the two upper layers; it has no canvas of its own.
    engine::GameObject* main = engine::GameObject::Create("Main");
    Layer("Canvas3", main, 3);
    Layer("Canvas4", main, 4);
    // Comes last, so every layer is in place before the manager's hooks can run.
    engine::GameObject::Create("UIMgr")->AddComponent<UiDemoMgrBehaviour>();
}

// Ties each view id to its template and parent layer. RegMediators uses the same ids, so a new
// screen needs an entry in both.
void UiDemoMgrBehaviour::InitUIViews() {
    // The fourth argument is the root's active state: every view starts hidden until shown.
    RegUIView<UiDemoView>(UiDemo::VIEW_ID, VIEW_TEMPLATE, UIRoot(), false, true);
    RegUIView<UiDemoPopupView>(UiDemo::POPUP_ID, POPUP_TEMPLATE, UIRoot(), false, true);
    RegUIView<Vudura::MaskUIView>(Vudura::UIViewIDConstants::MASK_VIEW, Vudura::MaskUIView::TEMPLATE, _Canvas3(), false,
                                  true);
}

void UiDemoMgrBehaviour::RegMediators() {
    RegMediator<UiDemoMediator>(UiDemo::VIEW_ID);
    RegMediator<UiDemoPopupMediator>(UiDemo::POPUP_ID);
    RegMediator<Vudura::MaskMediator>(Vudura::UIViewIDConstants::MASK_VIEW);
}

// Asks for the main view first and the popup second, by the same notification the OpenPopup button
// sends.
void UiDemoMgrBehaviour::InitFinish() {
    Vudura::VelmarFacade::Ins().SendNotification(UiDemo::SHOW_VIEW);
    Vudura::VelmarFacade::Ins().SendNotification(UiDemo::SHOW_POPUP);
}

void UiDemoView::OnControlInit() {
    const auto* refs = ViewReferences(*this);
    m_status = ViewControl<engine::Text>(refs, "Status");
    m_sliderValue = ViewControl<engine::Text>(refs, "SliderValue");
    if (auto* list = ViewControl<engine::LoopScrollList>(refs, "List")) {
        // The renderer is set before the count, so it is in place once the list has items to fill.
        // It writes the whole label from the index, so nothing remains of what the item showed
        // before.
        list->SetRenderItem([](int index, engine::GameObject* item) {
            // Indices start at 0 and labels at 1, so the mark falls on every sixth level: index 5
            // reads "Level 6" with the box, index 6 a plain "Level 7".
            if (auto* label = item->GetComponentInChildren<engine::Text>(true))
                label->SetText(engine::TrFormat(index % 6 == 5 ? "Level {0}  <color=#E0792A>★ box</color>" : "Level {0}", {std::to_string(index + 1)}));
        });
        list->SetItemCount(UiDemo::LIST_ITEMS);
    }
}

// The listeners keep bare pointers to this view and its dropdown, so they must not fire after
// either is gone.
void UiDemoView::OnRegControlEvent() {
    const auto* refs = ViewReferences(*this);
    if (auto* slider = ViewControl<engine::Slider>(refs, "Slider")) {
        // Expects a slider running from 0 to 1. Rounding gives the nearest whole percent: 0.456
        // reads as 46, where a plain cast would give 45.
        slider->onValueChanged().AddListener([this](float value) {
            if (m_sliderValue) m_sliderValue->SetText(engine::TrFormat("Music volume {0}%", {std::to_string(int(std::lround(value * 100)))}));
        });
    }
    if (auto* input = ViewControl<engine::InputField>(refs, "Input"))
        input->onEndEdit().AddListener([this](const std::string& name) { SetStatus(engine::TrFormat("Hello, {0}!", {name})); });
    // The value indexes options() directly, so it has to lie between 0 and one less than their
    // number. The text is looked up at each change, not stored when the listener is added.
    if (auto* dropdown = ViewControl<engine::Dropdown>(refs, "Dropdown"))
        dropdown->onValueChanged().AddListener([this, dropdown](int value) {
            SetStatus(engine::TrFormat("Difficulty: {0}", {dropdown->options()[size_t(value)].text}));
        });
    if (auto* open = ViewControl<engine::Button>(refs, "OpenPopup")) {
        if (auto* label = open->gameObject()->GetComponentInChildren<engine::Text>(true)) label->SetText(engine::Tr("Open popup"));
        open->onClick().AddListener([] { Vudura::VelmarFacade::Ins().SendNotification(UiDemo::SHOW_POPUP); });
    }
}

// An empty result means either that there is no Status text or that it is blank.
std::string UiDemoView::Status() const { return m_status ? m_status->text() : std::string(); }

void UiDemoView::SetStatus(const std::string& text) {
    if (m_status) m_status->SetText(text);
}

void UiDemoPopupView::OnRegControlEvent() {
    if (auto* close = ViewControl<engine::Button>(ViewReferences(*this), "Close")) {
        if (auto* label = close->gameObject()->GetComponentInChildren<engine::Text>(true)) label->SetText(engine::Tr("Close"));
        close->onClick().AddListener([] { Vudura::VelmarFacade::Ins().SendNotification(UiDemo::HIDE_POPUP); });
    }
}

}  // namespace game
