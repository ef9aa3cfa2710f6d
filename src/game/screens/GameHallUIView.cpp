/*
 * Builds the hall screen, loads the level shapes and leads the player into the game. OnControlInit
 * publishes the shapes and notes where the template places the controls; ResetPositions relies on
 * those notes at every show and hide. A press on start opens the level list or the guided level,
 * and the ANIM_HALL_VIEW_HIDE event slides the controls away. The event registration made in
 * OnRegControlEvent is undone in OnRemove.
 */
#include "game/screens/GameHallUIView.h"

#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/res/TextAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/MusicMgr.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/res/LoadResourcesMgr.h"
#include "framework/sdk/AnalyticsEventMgr.h"
#include "framework/ui/ReferenceCollector.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/core/AduioPathConstant.h"
#include "game/core/DataPathConstant.h"
#include "game/core/ShapeSource.h"
#include "game/core/DynamicData.h"
#include "game/core/LevelShapeLoader.h"
#include "game/progress/LocalDataMgr.h"
#include "game/screens/HallLevelStarter.h"

namespace game {
namespace {

// An entry may name the GameObject or one of its components; either way the GameObject is
// returned. Without a collector, or with an entry of another kind, the result is null and callers
// skip that control.
engine::GameObject* ReferencedObject(const Vudura::ReferenceCollector* refs, const std::string& key) {
    if (!refs) return nullptr;
    engine::Object* object = refs->GetObject(key);
    if (auto* go = dynamic_cast<engine::GameObject*>(object)) return go;
    if (auto* component = dynamic_cast<engine::Component*>(object)) return component->gameObject();
    return nullptr;
}

}  // namespace

void GameHallUIView::OnControlInit() {
    // Shapes come before the control lookups, so the level data is published even when the
    // template has no root or lacks a control.
    LoadShapes();
    engine::GameObject* root = ViewRoot();
    const auto* refs = root ? root->GetComponent<Vudura::ReferenceCollector>() : nullptr;
    if (engine::GameObject* start = ReferencedObject(refs, "startGameBtn")) {
        m_startGameBtn = start->GetComponent<engine::Button>();
        m_startGameBtnObj = engine::RectTransform::Of(start);
        if (auto* label = start->GetComponentInChildren<engine::Text>(true)) label->SetText(engine::Tr("Start"));
    }
    if (engine::GameObject* title = ReferencedObject(refs, "FreedomImage"))
        m_freedomImageObj = engine::RectTransform::Of(title);
    // A decoration: a hall without it still works.
    if (engine::GameObject* pile = ReferencedObject(refs, "HallPile")) m_hallPileObj = engine::RectTransform::Of(pile);
    // These positions must be taken before a slide can run. Read later, they could be a point
    // halfway along the slide, and ResetPositions would put the controls back there.
    if (auto* rect = m_hallPileObj.Get()) m_hallPileObjPos = rect->anchoredPosition();
    if (auto* rect = m_startGameBtnObj.Get()) m_startGameBtnObjPos = rect->anchoredPosition();
    if (auto* rect = m_freedomImageObj.Get()) m_freedomImageObjPos = rect->anchoredPosition();
    if (!m_startGameBtn.Get() || !m_freedomImageObj.Get())
        engine::Log::Error("GameHallUIView: the template lacks \"startGameBtn\" or \"FreedomImage\"");
}

void GameHallUIView::OnRegControlEvent() {
    Vudura::EventMsgMgr::Ins().RegisterEvent(Vudura::MessageDef::ANIM_HALL_VIEW_HIDE,
                                             Vudura::EventFunc(this, &GameHallUIView::OnAnimHide));
    // Remembered so that OnRemove takes back the registration only if it was made.
    m_registered = true;
    if (engine::Button* start = m_startGameBtn.Get()) start->onClick().AddListener([this] { OnStartGame(); });
}

// When no source can be loaded the list is emptied and still published, so DynamicData is given an
// empty list and not left with shapes from before.
void GameHallUIView::LoadShapes() {
    if (std::optional<ShapeSource::Text> shapes = ShapeSource::Load())
        m_modelShapes = LevelShapeLoader::Parse(shapes->text, shapes->sourceName);
    else
        m_modelShapes.clear();
    DynamicData::Ins().SetModelShapes(m_modelShapes);
}

void GameHallUIView::OnShow(const Vudura::Body* body) {
    UIView::OnShow(body);
    // This is the only place the flag is cleared. It stays set through the hide, and the back key
    // returns to its normal meaning once the hall is shown again.
    m_leaving = false;
    ResetPositions();
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::BACKGROUND_IMAGE_CHANGE, {Vudura::Object(0)});
}

void GameHallUIView::OnHide(const Vudura::Body* body) {
    UIView::OnHide(body);
    ResetPositions();
}

void GameHallUIView::OnStart() {
    Vudura::AnalyticsEventMgr::SendAnalyticsEvent("OpenApp");
    Vudura::MusicMgr::Ins().PlayBgm(AduioPathConstant::ADUIO_BGM_PATH, 1.0f);
}

void GameHallUIView::OnRemove() {
    // The removal names the same object and method as the registration. Left registered, the event
    // could still call into a view that has been removed.
    if (m_registered)
        Vudura::EventMsgMgr::Ins().RemoveEvent(Vudura::MessageDef::ANIM_HALL_VIEW_HIDE,
                                               Vudura::EventFunc(this, &GameHallUIView::OnAnimHide));
    m_registered = false;
    Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Exit_Game_App");
    UIView::OnRemove();
}

void GameHallUIView::ResetPositions() {
    // The slide outlasts the hide (2 s against 1.1 s): stop it, or it would carry on moving
    // the controls after they were put back and the next show would start from wherever it got.
    if (auto* rect = m_startGameBtnObj.Get()) {
        engine::Tweens::KillTweensOf(rect);
        rect->SetAnchoredPosition(m_startGameBtnObjPos);
    }
    if (auto* rect = m_freedomImageObj.Get()) {
        engine::Tweens::KillTweensOf(rect);
        rect->SetAnchoredPosition(m_freedomImageObjPos);
    }
    if (auto* rect = m_hallPileObj.Get()) {
        engine::Tweens::KillTweensOf(rect);
        rect->SetAnchoredPosition(m_hallPileObjPos);
    }
}

// Sets the flag that OnBackKey returns, so from here on the hall reports the back key as handled.
void GameHallUIView::OnAnimHide(const Vudura::ObjectArray&) {
    m_leaving = true;
    // The targets are absolute anchored positions, not offsets: a control at (0, -300) sent to (0,
    // -1600) travels 1300 units in two seconds.
    auto slide = [](engine::RectTransform* rect, glm::vec2 to) {
        if (!rect) return;
        // The tween callbacks hold a Ref and check it at each use, because the control can be
        // destroyed while the slide is still running.
        engine::Ref<engine::RectTransform> target(rect);
        engine::Tweens::To([target] { return target.Get() ? target.Get()->anchoredPosition() : glm::vec2(0.0f); },
                           [target](glm::vec2 p) {
                               if (auto* r = target.Get()) r->SetAnchoredPosition(p);
                           },
                           to, SLIDE_SECONDS)
            .SetTarget(rect, rect->AliveToken());
    };
    // The title leaves upwards, the button and the pile downwards.
    slide(m_startGameBtnObj.Get(), {0.0f, -SLIDE_DISTANCE});
    slide(m_freedomImageObj.Get(), {0.0f, SLIDE_DISTANCE});
    slide(m_hallPileObj.Get(), {0.0f, -SLIDE_DISTANCE});
}

// Outside the tutorial the level list opens and the method ends there; during it the list is
// skipped and the guided level starts directly.
void GameHallUIView::OnStartGame() {
    Vudura::AnalyticsEventMgr::SendAnalyticsEvent("StartGame");
    Vudura::MusicMgr::Ins().PlayVoice(AduioPathConstant::ADUIO_BUTTON_PATH);
    if (!LocalDataMgr::Ins().IsInGuider()) {
        Vudura::VelmarFacade::Ins().SendNotification(Vudura::UIViewDisplayNotificationConstants::SHOW_CHAPTEROPTION_VIEW);
        return;
    }
    HallLevelStarter::StartGuidedFromHall();
}

}  // namespace game
