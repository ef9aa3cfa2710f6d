/*
 * Runs the tutorial on a board it borrows. START_GUIDER_GAME resets the shared game state, lays
 * out a fixed shape through the board manager and installs hooks in the selection controller. From
 * then on DynamicData::GuideStepIndex decides what the player may do: steps 1, 3 and 5 want a pair
 * and end in PairStep, the turn steps between them end in RotationStep. Both paths raise the index
 * first and then call UpdateGuideBlocksSetting, which reads it to unlock two blocks and aim the
 * hand. CHECK_LEVEL clears m_running, which the InGuide hook reports.
 */
#include "game/core/Card3DGuide.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/res/ObjectPoolName.h"
#include "framework/res/PoolToolMgr.h"
#include "framework/sdk/AnalyticsEventMgr.h"
#include "game/core/Card3D.h"
#include "game/core/Card3DMgr.h"
#include "game/core/DynamicData.h"
#include "game/core/GuiderConstants.h"
#include "game/core/GuiderController.h"
#include "game/core/RayCastHitControl.h"

namespace game {
namespace {

constexpr glm::vec3 GAME_AREA_TILT{-20.0f, 0.0f, 0.0f};
// Same x as GAME_AREA_TILT, so finishing the sideways turn keeps the tilt the board started with.
constexpr float SIDEWAYS_DONE_X = -20.0f;
constexpr float TILT_DONE_X = 90.0f;
constexpr float TURNED_Y = 180.0f;

// Euler angles come back in [0, 360); the checks want them signed.
float Signed(float degrees) {
    // The result lies in (-180, 180]: 350 becomes -10, -190 becomes 170, and both 180 and -180
    // give 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Maps into [0, 360), so -10 becomes 350. The sideways check needs this form because its window
// spans 180, where signed angles jump from 180 to -179.
float Unsigned(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

void Card3DGuide::Deserialize(const engine::PropertyReader& reader) {
    m_guider = dynamic_cast<GuiderController*>(reader.GetReference("guider"));
}

void Card3DGuide::Awake() {
    if (!m_guider) m_guider = gameObject()->GetComponentInChildren<GuiderController>(true);
    // Registered under a name so that Invoke and CancelInvoke can address the delayed call.
    RegisterMethod(UPDATE_BLOCKS_METHOD, [this] { UpdateGuideBlocksSetting(); });
    auto& bus = Vudura::EventMsgMgr::Ins();
    bus.RegisterEvent(Vudura::MessageDef::START_GUIDER_GAME, Vudura::EventFunc(this, &Card3DGuide::SetForGuide));
    bus.RegisterEvent(Vudura::MessageDef::CHECK_LEVEL, Vudura::EventFunc(this, &Card3DGuide::OnCheckLevel));
    m_registered = true;
}

void Card3DGuide::OnDestroy() {
    // Without a completed Awake there is nothing to take off the bus.
    if (!m_registered) return;
    auto& bus = Vudura::EventMsgMgr::Ins();
    bus.RemoveEvent(Vudura::MessageDef::START_GUIDER_GAME, Vudura::EventFunc(this, &Card3DGuide::SetForGuide));
    bus.RemoveEvent(Vudura::MessageDef::CHECK_LEVEL, Vudura::EventFunc(this, &Card3DGuide::OnCheckLevel));
    m_registered = false;
}

// Looks the board up on first use and keeps it. A failed search is not remembered, so the next
// call tries again.
Card3DMgr* Card3DGuide::Board() const {
    if (!m_board) {
        engine::GameObject* screen = gameObject()->parent();
        m_board = (screen ? screen : gameObject())->GetComponentInChildren<Card3DMgr>(true);
    }
    return m_board.Get();
}

// The selection controller sits on the game area, the board's parent. Null when the board, its
// parent or the component is absent, so callers test the result.
RayCastHitControl* Card3DGuide::Control() const {
    Card3DMgr* board = Board();
    engine::GameObject* area = board ? board->GameArea() : nullptr;
    return area ? area->GetComponent<RayCastHitControl>() : nullptr;
}

void Card3DGuide::OnCheckLevel(const Vudura::ObjectArray&) {
    // An ordinary level replaces the tutorial board; the overlay must not linger over it.
    if (!m_running) return;
    m_running = false;
    // A delayed call still pending from the tutorial would otherwise run on the new level's blocks
    // and lock those outside the step's two cells.
    CancelInvoke(UPDATE_BLOCKS_METHOD);
    if (GuiderController* guider = m_guider.Get()) guider->gameObject()->SetActive(false);
}

void Card3DGuide::SetForGuide(const Vudura::ObjectArray&) {
    // Checked before anything is changed: without a board the running game keeps its state.
    Card3DMgr* board = Board();
    if (!board) {
        engine::Log::Error("START_GUIDER_GAME: no board manager below the in-game screen; the tutorial is not laid out");
        return;
    }
    DynamicData& data = DynamicData::Ins();
    // Stays false until the one-second delay below has ended.
    data.bIsStartGame = false;
    if (auto pool = Vudura::PoolToolMgr::Ins().GetPool(Vudura::ObjectPoolName::CARD3D_POOL)) pool->UnSpawnAll();
    board->List_AllCard.clear();
    auto& bus = Vudura::EventMsgMgr::Ins();
    bus.SendEvent(Vudura::MessageDef::ClEAR_SHOWTIP, {});

    // The board and DynamicData each hold a level id; both are set so they agree.
    board->SetLevelIDForGuide(GuiderConstants::levelID);
    data.SetLevelID(GuiderConstants::levelID);
    bus.SendEvent(Vudura::MessageDef::SHOW_LEVELID, {Vudura::Object(GuiderConstants::levelID)});

    // An ordinary level leaves the board turned by -50 degrees about y; the tutorial's stands
    // straight in the game area.
    board->transform()->SetLocalEulerAngles(glm::vec3(0.0f));
    engine::GameObject* area = board->GameArea();
    if (area) {
        engine::Transform* t = area->transform();
        // A turn still running from an earlier board would carry on over the tutorial's.
        engine::Tweens::KillTweensOf(t);
        t->SetLocalEulerAngles(GAME_AREA_TILT);
        t->SetLocalScale(glm::vec3(Card3DMgr::GetGameAreaScale(GuiderConstants::GuiderPos)));
    }
    // Set before the hooks and the delayed update, which both read the step.
    data.GuideStepIndex = GuiderConstants::FIRST_STEP;
    m_running = true;
    if (RayCastHitControl* control = Control()) {
        // The hooks hold an engine::Ref and test it on every call, since the controller may keep
        // them longer than this component exists.
        engine::Ref<Card3DGuide> self = this;
        control->SetGuideHooks([self] { return self && self->InGuide(); },
                               [self] { return self && self->RotationStep(); },
                               [self] {
                                   if (self) self->PairStep();
                               });
        control->SetGuideIgnoredTapHook([self] {
            if (GuiderController* guider = self ? self->Guider() : nullptr) guider->PulseHint();
        });
    }
    if (GuiderController* guider = m_guider.Get()) {
        guider->gameObject()->SetActive(true);
        guider->ResetForStart();
    }

    // Passing the codes selects the tutorial branch there: direct material indices and a fly-in of
    // 1.25 s.
    board->SetALL3DBlocksForNewGame(GuiderConstants::GuiderPos, &GuiderConstants::GuiderColor);
    // Starting the tutorial again within the delay must not leave two updates pending. The delay
    // of 1.26 s is just longer than the 1.25 s fly-in, because the hand's points are taken from
    // where the blocks stand on screen at that moment.
    CancelInvoke(UPDATE_BLOCKS_METHOD);
    Invoke(UPDATE_BLOCKS_METHOD, UPDATE_BLOCKS_DELAY);
    if (area) {
        // A turn by zero degrees, used as a timer: the game area does not move, and its end marks
        // the game started after one second.
        engine::Tweens::BlendableRotateBy(area->transform(), glm::vec3(0.0f), START_DELAY_SECONDS,
                                          engine::RotateMode::Shortest)
            .OnComplete([] { DynamicData::Ins().bIsStartGame = true; });
    } else {
        data.bIsStartGame = true;
    }
    if (RayCastHitControl* control = Control()) control->m_bIsClickInUI = false;
}

// Picks the two cells of the current pair step, makes just the blocks on them selectable, then
// sends the hand between them. On a turn step, or after the last pair, it returns early and the
// flags stay as the last pair step left them.
void Card3DGuide::UpdateGuideBlocksSetting() {
    const int step = DynamicData::Ins().GuideStepIndex;
    GuiderConstants::Cell a{};
    GuiderConstants::Cell b{};
    if (step == 1) {
        a = GuiderConstants::lockBlockPos1;
        b = GuiderConstants::lockBlockPos2;
    } else if (step == 3) {
        a = GuiderConstants::lockBlockPos3;
        b = GuiderConstants::lockBlockPos4;
    } else if (step == 5) {
        a = GuiderConstants::lockBlockPos5;
        b = GuiderConstants::lockBlockPos6;
    } else {
        return;
    }
    Card3DMgr* board = Board();
    if (!board) return;
    std::vector<engine::GameObject*> stepBlocks;
    for (const auto& entry : board->List_AllCard) {
        engine::GameObject* root = entry.Get();
        Card3D* card = board->CardOf(root);
        if (!card) continue;
        // Blocks are matched by grid cell, not by list index, because the list shrinks as pairs
        // are taken off.
        const bool selectable = card->GetPosTiled() == a || card->GetPosTiled() == b;
        card->IfCanSelect = selectable;
        if (selectable) stepBlocks.push_back(root);
    }
    GuiderController* guider = m_guider.Get();
    engine::Camera* camera = engine::Camera::main();
    engine::RectTransform* guideRect = guider ? engine::RectTransform::Of(guider->gameObject()) : nullptr;
    // The locks are already set at this point, so without a camera or overlay the step can still
    // be played, just without the moving hand.
    if (stepBlocks.size() < 2 || !camera || !guideRect) return;
    glm::vec2 points[2];
    for (int i = 0; i < 2; ++i) {
        // World position to screen, then to the overlay's local space, where the hand moves. The
        // points follow the board's list order, not the order of a and b.
        const glm::vec3 screen = camera->WorldToScreenPoint(stepBlocks[size_t(i)]->transform()->position());
        if (!guideRect->ScreenPointToLocalPoint(glm::vec2(screen), points[i])) return;
    }
    guider->MoveHandClickAnimation(points[0], points[1]);
}

// Called by the selection controller's hook when a pair is done. The event names the step just
// finished, so it is sent before the index rises: after the pair of step 1 it reports step 1, and
// the overlay is then refreshed for step 2.
void Card3DGuide::PairStep() {
    DynamicData& data = DynamicData::Ins();
    Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Guide Step " + std::to_string(data.GuideStepIndex) + " Completed");
    data.GuideStepIndex += 1;
    const int step = data.GuideStepIndex;
    UpdateGuideBlocksSetting();
    if (GuiderController* guider = m_guider.Get()) {
        guider->RefreshGuiderText(step);
        guider->SetLongArrow(step);
        guider->MoveHandAnimation(step);
    }
}

// Tests whether the player has turned the game area far enough for the current turn step. True
// means the step was completed by this very call; the index has then moved on, so a repeated call
// no longer matches the same step.
bool Card3DGuide::RotationStep() {
    const int step = DynamicData::Ins().GuideStepIndex;
    Card3DMgr* board = Board();
    engine::GameObject* area = board ? board->GameArea() : nullptr;
    if (!area) return false;
    const glm::vec3 euler = area->transform()->localEulerAngles();
    if (step == GuiderConstants::SIDEWAYS_STEP) {
        const float y = Unsigned(euler.y);
        // About half a turn, from either direction: a y of -175 reads as 185 and passes.
        if (y > 165.0f && y < 190.0f) {
            engine::Log::Error("Guide Step 2 Rotation Completed!!!");
            Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Guide Step 2 Rotation Completed");
            CompleteTurn(SIDEWAYS_DONE_X);
            return true;
        }
    } else if (step == GuiderConstants::TILT_STEP) {
        const float x = Signed(euler.x);
        // Standing on either edge counts: 275 reads as -85 and passes through the second window.
        // CompleteTurn then sets x to 90 in both cases.
        if ((x > 80.0f && x < 110.0f) || (x > -110.0f && x < -80.0f)) {
            engine::Log::Error("Guide Step 4 Rotation Completed!!!");
            Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Guide Step 4 Rotation Completed");
            CompleteTurn(TILT_DONE_X);
            return true;
        }
    }
    return false;
}

// Snaps the area to an exact pose so that the next pair is seen from a known side. The index must
// rise before UpdateGuideBlocksSetting, which reads it, and the snap must come before it too, as
// the hand's points are measured from the turned blocks.
void Card3DGuide::CompleteTurn(float x) {
    DynamicData& data = DynamicData::Ins();
    data.GuideStepIndex += 1;
    if (engine::GameObject* area = Board() ? Board()->GameArea() : nullptr)
        area->transform()->SetLocalEulerAngles(glm::vec3(x, TURNED_Y, 0.0f));
    UpdateGuideBlocksSetting();
    if (GuiderController* guider = m_guider.Get()) guider->RefreshGuiderText(data.GuideStepIndex);
}

}  // namespace game
