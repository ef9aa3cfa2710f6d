/*
 * Turns pointer input into play on a board of blocks: a drag rotates the board, a short tap
 * selects a block, and two blocks of equal content leave the board as a pair. Update runs TurnStep
 * before TapStep; the first notes whether the press became a turn and how many frames it lasted,
 * and the second judges the release by both and resets them. The shuffle, the gold finger and the
 * hints work on the same board list, selection and hint pair as the taps. Blocks leave the board
 * list before their elimination starts, and an empty list after a removal means victory.
 */
#include "game/core/RayCastHitControl.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "framework/audio/MusicMgr.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/res/ObjectPoolName.h"
#include "framework/res/PoolToolMgr.h"
#include "framework/timing/TimerCountHelper.h"
#include "game/core/AduioPathConstant.h"
#include "game/core/Card3D.h"
#include "game/core/Card3DMgr.h"
#include "game/core/Card3DTags.h"
#include "game/core/CardColorConstant.h"
#include "game/core/DynamicData.h"

namespace game {
namespace {

constexpr const char* SHOW_GAME_VICTORY_VIEW = "SHOW_GAME_VICTORY_VIEW";
// Tutorial steps whose turns count: sideways only, then up and down only.
constexpr int GUIDE_SIDEWAYS_STEP = 2;
constexpr int GUIDE_UPRIGHT_STEP = 4;

// Where on a face a tap may land, in face units from its centre: the centre first, then
// towards the corners, for a face partly covered by a neighbour.
constexpr std::array<glm::vec2, 5> FACE_SPOTS = {{{0.0f, 0.0f}, {0.3f, 0.3f}, {-0.3f, 0.3f}, {0.3f, -0.3f}, {-0.3f, -0.3f}}};

// The ray reports the object it hit, which may sit below the card in the hierarchy, so the card is
// looked up through the parents.
Card3D* CardOfBody(const engine::GameObject* body) { return body ? body->GetComponentInParent<Card3D>() : nullptr; }

}  // namespace

// A reference that is absent or of another type becomes null here, and Awake then looks for a
// replacement.
void RayCastHitControl::Deserialize(const engine::PropertyReader& reader) {
    cardMgr = dynamic_cast<Card3DMgr*>(reader.GetReference("cardMgr"));
    rotateObj = dynamic_cast<engine::GameObject*>(reader.GetReference("rotateObj"));
}

void RayCastHitControl::Awake() {
    if (!cardMgr) cardMgr = gameObject()->GetComponentInChildren<Card3DMgr>(true);
    if (!rotateObj) rotateObj = gameObject();
}

void RayCastHitControl::Start() {
    m_FirstSelectedObject = nullptr;
    EmptyShowTip();
    currentMouse = glm::vec3(0.0f);
    listDestoryCard.clear();
    Vudura::EventMsgMgr::Ins().RegisterEvent(Vudura::MessageDef::ClEAR_SHOWTIP,
                                             Vudura::EventFunc(this, &RayCastHitControl::OnClearShowTip));
    m_registered = true;
}

// m_registered keeps an object that was destroyed before Start from removing a handler it did not
// register.
void RayCastHitControl::OnDestroy() {
    if (!m_registered) return;
    Vudura::EventMsgMgr::Ins().RemoveEvent(Vudura::MessageDef::ClEAR_SHOWTIP,
                                           Vudura::EventFunc(this, &RayCastHitControl::OnClearShowTip));
    m_registered = false;
}

// A hook may be empty: without the first InGuide is false, without the second tutorial taps are
// not held back, and without the third a matched pair is not reported.
void RayCastHitControl::SetGuideHooks(std::function<bool()> inGuide, std::function<bool()> rotationStep,
                                      std::function<void()> pairStep) {
    m_inGuide = std::move(inGuide);
    m_guideRotationStep = std::move(rotationStep);
    m_guidePairStep = std::move(pairStep);
}

bool RayCastHitControl::InGuide() const { return m_inGuide && m_inGuide(); }

bool RayCastHitControl::PointerOverUi() const {
    if (engine::Input::touchCount() > 0) return engine::Input::IsPointerOverUi(engine::Input::GetTouch(0).fingerId);
    return engine::Input::IsPointerOverUi(-1);
}

void RayCastHitControl::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        // Restarting from the press position keeps the jump from the previous drag's end out of
        // the first measured distance.
        vecPrePos = glm::vec2(engine::Input::mousePosition());
        m_bIsClickInUI = PointerOverUi();
    }
    // A press that began on the interface is ignored up to and including its release frame, so
    // dragging off a button neither turns the board nor picks a block.
    if (m_bIsClickInUI) {
        if (engine::Input::GetMouseButtonUp(0)) m_bIsClickInUI = false;
        return;
    }
    TurnStep();
    if (!InGuide()) {
        TapStep();
    } else if (!(m_guideRotationStep && m_guideRotationStep())) {
        TapStep();
    }
}

void RayCastHitControl::TurnStep() {
    if (!engine::Input::GetMouseButton(0)) return;
    float dx = engine::Input::GetAxis("Mouse X");
    float dy = engine::Input::GetAxis("Mouse Y");
    const glm::vec2 position(engine::Input::mousePosition());
    // The distance covers one frame's movement only, since vecPrePos moves along with the pointer.
    const float d = glm::distance(vecPrePos, position);
    vecPrePos = position;
    currentMouse = glm::vec3(dx, dy, 0.0f);
    // The tutorial keeps one drag direction in steps 2 and 4. In its other steps the method
    // returns before turning the board or counting the frame, so m_iTimeer stays as it was.
    if (InGuide()) {
        const int step = DynamicData::Ins().GuideStepIndex;
        if (step == GUIDE_SIDEWAYS_STEP) {
            dy = 0.0f;
        } else if (step == GUIDE_UPRIGHT_STEP) {
            dx = 0.0f;
        } else {
            return;
        }
    }
    // currentMouse x (0, 0, 1): the board turns about the line across the drag.
    const glm::vec3 axis = glm::cross(glm::vec3(dx, dy, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    // A resting pointer, or a drag straight across the direction a tutorial step allows, gives a
    // zero axis. Normalizing that would divide by zero, so the turn is skipped and the release
    // turn becomes zero.
    const bool hasAxis = glm::length(axis) > 0.0f;
    const DynamicData& data = DynamicData::Ins();
    engine::GameObject* target = rotateObj.Get();
    // Movement of fDistance or less in a frame does not count as a turn, so a slightly shaky tap
    // still picks. One frame above it makes the whole press a turn.
    if (d > data.fDistance && hasAxis && target) {
        target->transform()->Rotate(axis, d * data.fRotateSpeed, engine::Space::World);
        m_bIsRotate = true;
    }
    // Recomputed on every frame that gets this far, so the release uses the last such frame: a
    // drag that stops before letting go adds no further turn. The cap bounds what a fast flick can
    // add.
    vecNewAngle = hasAxis ? engine::Transform::QuatToEuler(glm::angleAxis(
                                glm::radians(std::min(d * data.fRotateFinSpeed, RELEASE_TURN_MAX_DEGREES)),
                                glm::normalize(axis)))
                          : glm::vec3(0.0f);
    // Counts held frames rather than seconds; TapStep compares it with LONG_PRESS_FRAMES.
    m_iTimeer += 1;
}

void RayCastHitControl::TapStep() {
    if (!engine::Input::GetMouseButtonUp(0)) return;
    // A release that ends a turn picks nothing. It adds the follow-through from vecNewAngle,
    // except in the tutorial.
    if (m_bIsRotate) {
        if (!InGuide() && rotateObj)
            engine::Tweens::BlendableRotateBy(rotateObj->transform(), vecNewAngle, RELEASE_TURN_SECONDS,
                                              engine::RotateMode::Shortest);
        m_bIsRotate = false;
        m_iTimeer = 0;
        return;
    }
    if (m_iTimeer < LONG_PRESS_FRAMES && InGuide() && m_guideIgnoredTap) {
        const int step = DynamicData::Ins().GuideStepIndex;
        if (step == GUIDE_SIDEWAYS_STEP || step == GUIDE_UPRIGHT_STEP) m_guideIgnoredTap();
    }
    if (m_iTimeer < LONG_PRESS_FRAMES) {
        engine::Camera* camera = engine::Camera::main();
        engine::RaycastHit hit;
        // The ray goes through the pointer's position at release, not where the press began.
        if (camera && engine::Physics::Raycast(camera->ScreenPointToRay(glm::vec2(engine::Input::mousePosition())), hit)) {
            // Stored before the checks below because ClearTipShow, reached through Pick, compares
            // the hinted blocks with it.
            raycastClickedObj = hit.gameObject;
            Card3D* card = CardOfBody(hit.gameObject);
            if (hit.gameObject->CompareTag(Card3DTags::ON_BOARD) && !DynamicData::Ins().bIsRearranging && card &&
                card->IfCanSelect)
                Pick(hit.gameObject, card);
        }
    }
    m_bIsRotate = false;
    m_iTimeer = 0;
}

// The cases are tried in order: gold finger armed, nothing selected, the same block again, equal
// content, different content. The selection holds the object the ray hit, so the test for the same
// block compares hit objects and not cards.
void RayCastHitControl::Pick(engine::GameObject* hitObject, Card3D* card) {
    DynamicData& data = DynamicData::Ins();
    if (data.bIsGoldFinger()) {
        // The shaking must stop before the removal, because KillShakeAnim walks the board list and
        // would no longer find the pair taken out of it.
        KillShakeAnim();
        const bool removed = TriggerGoldFinger(card);
        // The gold finger is disarmed even when no partner was found; the hook receives the result
        // and can tell the two cases apart.
        data.SetBIsGoldFinger(false);
        if (m_goldFingerActed) m_goldFingerActed(removed);
        return;
    }
    engine::GameObject* first = m_FirstSelectedObject.Get();
    if (!first) {
        card->ChangeColor(CardColorConstant::CLICK_COLOR);
        m_FirstSelectedObject = hitObject;
        ClearTipShow();
        return;
    }
    if (first == hitObject) {
        card->ChangeColor(CardColorConstant::ORIGINAL_COLOR);
        card->transform()->SetLocalEulerAngles(glm::vec3(0.0f));
        m_FirstSelectedObject = nullptr;
        ResetTipShow();
        return;
    }
    Card3D* firstCard = CardOfBody(first);
    if (firstCard && firstCard->GetContent() == card->GetContent()) {
        Match(hitObject, card);
        return;
    }
    // The new block replaces the old selection instead of clearing it. Tapping A, B and then
    // another B therefore selects A, moves the selection to the first B and matches the two B
    // blocks.
    if (firstCard) {
        firstCard->ChangeColor(CardColorConstant::ORIGINAL_COLOR);
        // The player sees which block the new one did not match, and hears that it was no pair.
        firstCard->ShakeRefused();
        Vudura::MusicMgr::Ins().PlayVoice(AduioPathConstant::ADUIO_WRONG_PATH);
    }
    card->ChangeColor(CardColorConstant::CLICK_COLOR);
    m_FirstSelectedObject = hitObject;
    if (HintShown()) {
        for (auto& hinted : showTip)
            if (Card3D* c = hinted.Get()) c->ChangeColor(CardColorConstant::ORIGINAL_COLOR);
        EmptyShowTip();
    }
}

// Pick calls this only after finding a card behind the selection, and first is used here without a
// null test on that ground.
void RayCastHitControl::Match(engine::GameObject*, Card3D* second) {
    Card3D* first = CardOfBody(m_FirstSelectedObject.Get());
    Vudura::MusicMgr::Ins().PlayVoice(AduioPathConstant::ADUIO_ELIMINATE_PATH);
    second->ChangeColor(CardColorConstant::CLICK_COLOR);
    RemoveFromBoard(second->gameObject());
    RemoveFromBoard(first->gameObject());
    // Running tweens are killed before SetEliminate, so that the kill cannot stop anything the
    // elimination itself starts.
    engine::Tweens::KillTweensOf(second->transform());
    engine::Tweens::KillTweensOf(first->transform());
    SetEliminate(first, second);
    m_FirstSelectedObject = nullptr;
    EmptyShowTip();
    // The test comes after both removals, so the last pair is what empties the list.
    if (Card3DMgr* mgr = cardMgr.Get(); mgr && mgr->List_AllCard.empty()) Victory();
    if (InGuide() && m_guidePairStep) m_guidePairStep();
}

// Finds the block by identity and returns false when it is not listed. It erases from the list, so
// call it outside a walk over List_AllCard.
bool RayCastHitControl::RemoveFromBoard(engine::GameObject* root) {
    Card3DMgr* mgr = cardMgr.Get();
    if (!mgr || !root) return false;
    auto& list = mgr->List_AllCard;
    auto it = std::find_if(list.begin(), list.end(), [root](const auto& entry) { return entry.Get() == root; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void RayCastHitControl::SetEliminate(Card3D* first, Card3D* second) {
    // The midpoint is set only around the send, for listeners that run during SendEvent. Blocks at
    // (0, 0, 0) and (2, 4, 0) give (1, 2, 0).
    m_eliminatingCentre = (first->transform()->position() + second->transform()->position()) * 0.5f;
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::ADD_TIME, {});
    m_eliminatingCentre.reset();
    // Eliminated blocks collect here until Victory's delayed call hands them back to the pool.
    listDestoryCard.emplace_back(first->gameObject());
    listDestoryCard.emplace_back(second->gameObject());
    first->SetElimination();
    second->SetElimination();
}

// The event and the bIsSetting flag take effect at once, while returning the blocks, the sound and
// the victory view wait for the delay, which leaves time for the last pair's elimination to be
// seen.
void RayCastHitControl::Victory() {
    Vudura::TimerCountHelper::In(this, VICTORY_DELAY_SECONDS, [this] { DestroyAllBlocksInDestroyList(); });
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::START_TIME_UPDATE, {Vudura::Object(false)});
    DynamicData::Ins().bIsSetting = true;
    Vudura::TimerCountHelper::In(this, VICTORY_DELAY_SECONDS, [] {
        Vudura::MusicMgr::Ins().PlayLoseOAndWin(AduioPathConstant::ADUIO_WIN_PATH);
        Vudura::VelmarFacade::Ins().SendNotification(SHOW_GAME_VICTORY_VIEW);
    });
}

void RayCastHitControl::DestroyAllBlocksInDestroyList() {
    auto pool = Vudura::PoolToolMgr::Ins().GetPool(Vudura::ObjectPoolName::CARD3D_POOL);
    for (const auto& entry : listDestoryCard)
        if (engine::GameObject* block = entry.Get(); block && pool) pool->UnSpawn(block);
    // Clearing the list keeps a block from being returned to the pool a second time.
    listDestoryCard.clear();
}

// ---- props ----

bool RayCastHitControl::CanRearrange() const {
    const Card3DMgr* mgr = cardMgr.Get();
    return mgr && mgr->List_AllCard.size() >= 2;
}

void RayCastHitControl::Rearrange3DBlocks() {
    Card3DMgr* mgr = cardMgr.Get();
    std::vector<glm::vec3> places = mgr ? mgr->GetAliveBlocksLocalPositionList() : std::vector<glm::vec3>{};
    const int n = static_cast<int>(places.size());
    if (n < 2) {
        // No index other than i to draw, and no block whose arrival would end the shuffle.
        DynamicData::Ins().bIsRearranging = false;
        return;
    }
    std::uniform_int_distribution<int> draw(0, n - 1);
    for (int i = 0; i < n; ++i) {
        int j = draw(m_random);
        while (j == i) j = draw(m_random);
        std::swap(places[size_t(i)], places[size_t(j)]);
    }
    // The swaps only reorder the existing positions, so no new place appears and none is given out
    // twice. mgr needs no test here, since without a manager places is empty and the method has
    // already returned.
    mgr->RelocateBlocks(places);
}

void RayCastHitControl::EmptyPreCard() {
    if (Card3D* card = CardOfBody(m_FirstSelectedObject.Get())) card->ChangeColor(CardColorConstant::ORIGINAL_COLOR);
    m_FirstSelectedObject = nullptr;
}

// Tells whether a block is left for the gold finger to act on, not whether it is armed;
// DynamicData holds the armed state.
bool RayCastHitControl::IsGoldFinger() const {
    const Card3DMgr* mgr = cardMgr.Get();
    return mgr && !mgr->List_AllCard.empty();
}

void RayCastHitControl::ShakeCard3D() {
    Card3DMgr* mgr = cardMgr.Get();
    if (!mgr) return;
    for (const auto& entry : mgr->List_AllCard) {
        Card3D* card = mgr->CardOf(entry.Get());
        if (!card) {
            engine::Log::Error("null object!");
            continue;
        }
        card->ShakeSelf();
    }
}

void RayCastHitControl::KillShakeAnim() {
    Card3DMgr* mgr = cardMgr.Get();
    if (!mgr) return;
    for (const auto& entry : mgr->List_AllCard)
        if (Card3D* card = mgr->CardOf(entry.Get())) card->KillShakeAndResetRotation();
}

// Removes the picked block with the first other block of equal content in board order. The partner
// need not be selectable, so it may be one the player could not tap. Without a partner it returns
// false and changes nothing.
bool RayCastHitControl::TriggerGoldFinger(Card3D* picked) {
    Card3DMgr* mgr = cardMgr.Get();
    if (!mgr) return false;
    const std::string& content = picked->GetContent();
    Card3D* partner = nullptr;
    for (const auto& entry : mgr->List_AllCard) {
        Card3D* card = mgr->CardOf(entry.Get());
        if (card && card != picked && card->GetContent() == content) {
            partner = card;
            break;
        }
    }
    if (!partner) return false;
    // A selection naming a removed block would later eliminate a board block without its pair.
    if (Card3D* selected = CardOfBody(m_FirstSelectedObject.Get()); selected == picked || selected == partner)
        EmptyPreCard();
    RemoveFromBoard(picked->gameObject());
    RemoveFromBoard(partner->gameObject());
    SetEliminate(picked, partner);
    if (mgr->List_AllCard.empty()) Victory();
    return true;
}

// KillShakeAnim also stops the selected block if it is on the board, so that block's shake is
// started after it.
void RayCastHitControl::DisarmGoldFinger() {
    KillShakeAnim();
    if (Card3D* selected = CardOfBody(m_FirstSelectedObject.Get())) selected->ShakeSelf();
    DynamicData::Ins().SetBIsGoldFinger(false);
}

// Hints at a pair by content alone, whether or not its blocks can be selected, unlike
// ShowPickableTip. Without a pair the current hint stays as it is.
void RayCastHitControl::Tip() {
    Card3DMgr* mgr = cardMgr.Get();
    if (!mgr) return;
    // The earliest i that has a later partner, with its first partner: one pass instead of the
    // pairwise walk, same pair.
    struct Seen {
        // An index of -1 means not met yet. A third block of the same content is ignored, as the
        // first two already settle that content's pair.
        int first = -1;
        int second = -1;
    };
    // The keys are views and not copies, so the strings behind GetContent must stay in place
    // during the walk.
    std::unordered_map<std::string_view, Seen> seen;
    int bestFirst = -1, bestSecond = -1;
    const auto& list = mgr->List_AllCard;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        Card3D* card = mgr->CardOf(list[size_t(i)].Get());
        if (!card) continue;
        Seen& s = seen[card->GetContent()];
        if (s.first < 0) {
            s.first = i;
        } else if (s.second < 0) {
            s.second = i;
            // For contents a, b, b, a the b pair (1, 2) is complete first, but the a pair (0, 3)
            // then replaces it because 0 is less than 1.
            if (bestFirst < 0 || s.first < bestFirst) {
                bestFirst = s.first;
                bestSecond = s.second;
            }
        }
    }
    if (bestFirst < 0) return;
    showTip[0] = mgr->CardOf(list[size_t(bestFirst)].Get());
    showTip[1] = mgr->CardOf(list[size_t(bestSecond)].Get());
    for (auto& hinted : showTip)
        if (Card3D* c = hinted.Get()) c->ChangeColor(CardColorConstant::TIP_COLOR);
}

// Prefers a selectable pair whose blocks can both be tapped at the current view, and otherwise
// shows the earliest selectable pair, which the player may have to turn the board to reach.
// Returns false when a hint is already up or no pair exists.
bool RayCastHitControl::ShowPickableTip() {
    Card3DMgr* mgr = cardMgr.Get();
    if (!mgr || HintShown()) return false;
    std::vector<Card3D*> selectable;
    for (const auto& entry : mgr->List_AllCard)
        if (Card3D* card = mgr->CardOf(entry.Get()); card && card->IfCanSelect) selectable.push_back(card);
    // Board order decides among the pairs; the reach of each block is asked once, against one
    // layout of the interface.
    engine::Engine* running = engine::Engine::Current();
    const engine::EventSystem::LayoutHold hold(running ? running->FindService<engine::EventSystem>() : nullptr);
    // Remembers each answer of PickPoint, which casts rays: -1 not asked yet, 0 out of reach, 1 in
    // reach.
    std::vector<int> reach(selectable.size(), -1);
    auto inReach = [&](size_t i) {
        if (reach[i] < 0) reach[i] = PickPoint(*selectable[i]) ? 1 : 0;
        return reach[i] == 1;
    };
    using Pair = std::array<Card3D*, 2>;
    std::optional<Pair> reachable;
    std::optional<Pair> earliest;
    for (size_t i = 0; i < selectable.size() && !reachable; ++i) {
        for (size_t j = i + 1; j < selectable.size(); ++j) {
            if (selectable[i]->GetContent() != selectable[j]->GetContent()) continue;
            const Pair pair{selectable[i], selectable[j]};
            // For contents a, b, a, b with the first a out of reach, (0, 2) is kept as the
            // fallback and (1, 3) is shown if both its blocks can be reached.
            if (!earliest) earliest = pair;
            if (inReach(i) && inReach(j)) {
                reachable = pair;
                break;
            }
        }
    }
    const std::optional<Pair>& shown = reachable ? reachable : earliest;
    if (!shown) return false;
    // The selection is dropped before the hint is coloured, because it may be one of the hinted
    // blocks and would lose the hint colour again.
    EmptyPreCard();
    for (size_t k = 0; k < 2; ++k) {
        showTip[k] = (*shown)[k];
        (*shown)[k]->ChangeColor(CardColorConstant::TIP_COLOR);
    }
    return true;
}

// Finds a screen point where a tap would hit this card's body, by trying spots on the faces turned
// towards the camera. The result holds for the current view only, and no value means that no tried
// spot can be tapped.
std::optional<glm::vec2> RayCastHitControl::PickPoint(const Card3D& card) {
    engine::Camera* camera = engine::Camera::main();
    const engine::GameObject* body = card.Body();
    engine::MeshRenderer* renderer = card.Renderer();
    if (!camera || !body || !renderer || !body->activeInHierarchy()) return std::nullopt;
    const engine::Transform* mesh = renderer->transform();
    const glm::vec3 centre = mesh->position();
    const glm::vec3 toCamera = glm::normalize(camera->transform()->position() - centre);

    struct Face {
        glm::vec3 normal, u, v;
        float facing;
    };
    std::vector<Face> faces;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = sign;
            u[(axis + 1) % 3] = 1.0f;
            v[(axis + 2) % 3] = 1.0f;
            // Opposite faces have opposite signs here, so at most three of the six remain. The
            // 0.05 limit also drops faces seen almost edge-on, at about 87 degrees or more from
            // the view direction.
            const float facing = glm::dot(glm::normalize(mesh->TransformDirection(n)), toCamera);
            if (facing > 0.05f) faces.push_back({n, u, v, facing});
        }
    }
    // The face seen most squarely is tried first.
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.facing > b.facing; });

    const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    // Only an interface that exists can cover a point; asking must not make one.
    engine::Engine* running = engine::Engine::Current();
    engine::EventSystem* events = running ? running->FindService<engine::EventSystem>() : nullptr;
    const engine::EventSystem::LayoutHold hold(events);
    for (const Face& face : faces) {
        for (const glm::vec2& spot : FACE_SPOTS) {
            // The mesh is treated as a unit cube about its centre, so a face lies at 0.5. On the
            // +x face the spot (0.3, 0.3) becomes (0.5, 0.3, 0.3), well inside the edges.
            const glm::vec3 local = face.normal * 0.5f + face.u * spot.x + face.v * spot.y;
            const glm::vec3 at = camera->WorldToScreenPoint(mesh->TransformPoint(local));
            // Drops points behind the camera and points less than one pixel inside the screen
            // edge.
            if (at.z <= 0.0f || at.x < 1.0f || at.y < 1.0f || at.x > screen.x - 1.0f || at.y > screen.y - 1.0f)
                continue;
            // Most spots of a big board are hidden behind other blocks, which the ray settles
            // sooner than the interface would.
            if (!engine::Physics::RaycastReaches(camera->ScreenPointToRay(glm::vec2(at)), body)) continue;
            // A press there would start on the interface, which the tap step leaves alone.
            if (events && events->Raycast(glm::vec2(at)).gameObject) continue;
            return glm::vec2(at);
        }
    }
    return std::nullopt;
}

Card3D* RayCastHitControl::GetShowTip() const { return showTip[0].Get(); }

// Despite its name this is true when no hint is set; HintShown is the opposite.
bool RayCastHitControl::IsTip() const { return !showTip[0].IsSet() && !showTip[1].IsSet(); }

bool RayCastHitControl::HintShown() const { return !IsTip(); }

// Forgets the hint without touching the blocks' colours, so a caller that wants them restored must
// do that first.
void RayCastHitControl::EmptyShowTip() {
    showTip[0] = nullptr;
    showTip[1] = nullptr;
}

// The hint stays while the tapped block is one of the hinted pair, so the player can still see its
// partner.
void RayCastHitControl::ClearTipShow() {
    if (!HintShown()) return;
    const engine::GameObject* hit = raycastClickedObj.Get();
    for (const auto& hinted : showTip)
        if (Card3D* c = hinted.Get(); c && c->Body() == hit) return;
    ResetTipShow();
}

void RayCastHitControl::ResetTipShow() {
    if (!HintShown()) return;
    for (auto& hinted : showTip)
        if (Card3D* c = hinted.Get()) c->ChangeColor(c->GetColor());
    EmptyShowTip();
}

// Drops the references only; the hinted blocks keep the colour they have.
void RayCastHitControl::OnClearShowTip(const Vudura::ObjectArray&) { EmptyShowTip(); }

}  // namespace game
