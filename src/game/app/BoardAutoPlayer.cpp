#include "game/app/BoardAutoPlayer.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Card3D.h"
#include "game/core/Card3DMgr.h"
#include "game/core/DynamicData.h"
#include "game/core/RayCastHitControl.h"

namespace game {
namespace {

// Frames a tap takes to land (down in the next frame, up in the one after) plus one to see it.
constexpr int TAP_FRAMES = 3;
constexpr int DRAG_MOVES = 8;
constexpr float DRAG_PIXELS_PER_FRAME = 8.0f;

}  // namespace

void BoardAutoPlayer::Play(RayCastHitControl* control, Card3DMgr* mgr, std::function<void(const Result&)> onFinished) {
    m_control = control;
    m_mgr = mgr;
    m_onFinished = std::move(onFinished);
    m_result.reset();
    m_phase = Phase::Idle;
    m_startTime = engine::Time::time();
    m_wonAt = -1.0f;
    m_waitFrames = 0;
    m_fruitlessTurns = 0;
    m_fruitlessTaps = 0;
    m_turnIndex = 0;
    m_lastBlockCount = mgr ? mgr->List_AllCard.size() : 0;
}

void BoardAutoPlayer::Finish(Result result) {
    result.turns = m_turnIndex;
    m_phase = Phase::Done;
    m_result = std::move(result);
    if (m_onFinished) m_onFinished(*m_result);
}

std::optional<glm::vec2> BoardAutoPlayer::PickPoint(const Card3D& card) { return RayCastHitControl::PickPoint(card); }

bool BoardAutoPlayer::BoardSettled() const {
    const DynamicData& data = DynamicData::Ins();
    const Card3DMgr* mgr = m_mgr.Get();
    const engine::GameObject* area = mgr ? mgr->GameArea() : nullptr;
    return data.bIsStartGame && !data.bIsRearranging && mgr && !engine::Tweens::IsTweening(mgr->transform()) &&
           !(area && engine::Tweens::IsTweening(area->transform()));
}

bool BoardAutoPlayer::TapTowardsAPair() {
    Card3DMgr* mgr = m_mgr.Get();
    RayCastHitControl* control = m_control.Get();
    std::vector<Card3D*> selectable;
    selectable.reserve(mgr->List_AllCard.size());
    for (const auto& entry : mgr->List_AllCard)
        if (Card3D* card = mgr->CardOf(entry.Get()); card && card->IfCanSelect) selectable.push_back(card);
    // Every block is asked against one layout of the interface: nothing moves while it looks.
    engine::Engine* running = engine::Engine::Current();
    const engine::EventSystem::LayoutHold hold(running ? running->FindService<engine::EventSystem>() : nullptr);
    // A block's reach costs up to fifteen ray casts and most blocks of a big board are hidden,
    // so each is asked only when the answer could change the tap, and at most once. The tap
    // is the one a look at every block would choose.
    std::vector<std::optional<std::optional<glm::vec2>>> reach(selectable.size());
    auto reachOf = [&](size_t i) -> const std::optional<glm::vec2>& {
        if (!reach[i]) reach[i] = PickPoint(*selectable[i]);
        return *reach[i];
    };
    const engine::GameObject* selectedBody = control->FirstSelected();
    const Card3D* selected = selectedBody ? selectedBody->GetComponentInParent<Card3D>() : nullptr;
    if (selected) {
        for (size_t i = 0; i < selectable.size(); ++i) {
            if (selectable[i] == selected || selectable[i]->GetContent() != selected->GetContent()) continue;
            if (const auto& at = reachOf(i)) {
                engine::InputInjector::Tap(*at);
                return true;
            }
        }
    }
    // The first picture, in board order, with two blocks in reach. A block with no reachable
    // block of its picture before it and none of its picture after it can be neither half.
    std::unordered_map<std::string_view, int> later;
    for (const Card3D* card : selectable) ++later[card->GetContent()];
    std::unordered_map<std::string_view, size_t> firstOf;
    for (size_t i = 0; i < selectable.size(); ++i) {
        const std::string_view content = selectable[i]->GetContent();
        const int after = --later[content];
        const auto first = firstOf.find(content);
        if (first == firstOf.end() && after == 0) continue;
        if (!reachOf(i)) continue;
        if (first == firstOf.end()) {
            firstOf.emplace(content, i);
            continue;
        }
        // Tapping the first of the pair selects it (or moves the selection to it); its partner
        // is tapped on the next pass.
        engine::InputInjector::Tap(*reachOf(first->second));
        return true;
    }
    return false;
}

void BoardAutoPlayer::StartTurn() {
    // Mostly sideways, which brings every side of the board round, with an up or down turn
    // every third time so the top and bottom come into view too.
    const int i = m_turnIndex++;
    glm::vec2 direction(1.0f, 0.0f);
    if (i % 3 == 2) direction = glm::vec2(0.0f, (i / 3) % 2 == 0 ? 1.0f : -1.0f);
    m_dragAt = glm::vec2(engine::Screen::width(), engine::Screen::height()) * 0.5f - direction * 32.0f;
    m_dragStep = direction * DRAG_PIXELS_PER_FRAME;
    m_dragFrame = 0;
    engine::InputInjector::PointerDown(m_dragAt);
    m_phase = Phase::Dragging;
}

void BoardAutoPlayer::ContinueTurn() {
    if (++m_dragFrame <= DRAG_MOVES) {
        m_dragAt += m_dragStep;
        engine::InputInjector::PointerMove(m_dragAt);
        return;
    }
    engine::InputInjector::PointerUp(m_dragAt);
    m_phase = Phase::Idle;
    m_waitFrames = 2;
}

void BoardAutoPlayer::Update() {
    if (m_phase == Phase::Done) return;
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return;
    }
    if (m_phase == Phase::Dragging) {
        ContinueTurn();
        return;
    }
    Card3DMgr* mgr = m_mgr.Get();
    RayCastHitControl* control = m_control.Get();
    if (!mgr || !control) {
        Finish({false, 0.0f, "the board is gone"});
        return;
    }
    const float elapsed = engine::Time::time() - m_startTime;
    const size_t left = mgr->List_AllCard.size();
    if (left < m_lastBlockCount) {
        m_lastBlockCount = left;
        m_fruitlessTurns = 0;
        m_fruitlessTaps = 0;
    }
    if (left == 0) {
        if (m_wonAt < 0.0f) {
            if (mgr->TotalNumberOf3DBlocks() == 0) {
                Finish({false, 0.0f, "the level has no blocks to play"});
                return;
            }
            m_wonAt = elapsed;
        }
        // Won; done once the victory sequence has given the eliminated blocks back.
        if (control->DestroyList().empty()) Finish({true, m_wonAt, {}});
        return;
    }
    if (elapsed > GIVE_UP_SECONDS) {
        Finish({false, elapsed, "no win after " + std::to_string(int(GIVE_UP_SECONDS)) + " s (" +
                                    std::to_string(left) + " blocks left)"});
        return;
    }
    if (!BoardSettled()) return;
    if (TapTowardsAPair()) {
        if (++m_fruitlessTaps > MAX_FRUITLESS_TAPS) {
            Finish({false, elapsed, std::to_string(MAX_FRUITLESS_TAPS) + " taps in a row eliminated nothing (" +
                                        std::to_string(left) + " blocks left)"});
            return;
        }
        m_waitFrames = TAP_FRAMES;
        return;
    }
    if (++m_fruitlessTurns > MAX_FRUITLESS_TURNS) {
        Finish({false, elapsed, "no matching pair within reach after " + std::to_string(MAX_FRUITLESS_TURNS) +
                                    " turns (" + std::to_string(left) + " blocks left)"});
        return;
    }
    StartTurn();
}

}  // namespace game
