#include "game/screens/BarrierOptionItemView.h"

#include "engine/i18n/Tr.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiReference.h"
#include "framework/audio/MusicMgr.h"
#include "framework/ui/overlays/TipsMediator.h"
#include "game/core/AduioPathConstant.h"
#include "game/progress/LevelBestTimeRecord.h"
#include "game/progress/LocalDataMgr.h"
#include "game/screens/HallLevelStarter.h"
#include "game/screens/ScreenTexts.h"

namespace game {
namespace {

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// A press handler for `object`, replacing whatever the last fill bound; a picture without a
// button gets one.
void Bind(engine::GameObject* object, std::function<void()> handler) {
    if (!object) return;
    auto* button = object->GetComponent<engine::Button>();
    if (!button) button = object->AddComponent<engine::Button>();
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(std::move(handler));
}

void Star(engine::Image* star, bool earned) {
    if (star) star->SetSprite(earned ? BarrierOptionItemView::STAR_EARNED : BarrierOptionItemView::STAR_MISSING);
}

}  // namespace

void BarrierOptionItemView::Deserialize(const engine::PropertyReader& reader) {
    lockImg = engine::ReadReference<engine::GameObject>(reader, "lockImg");
    eventImg = engine::ReadReference<engine::GameObject>(reader, "eventImg");
    barrierTxt = engine::ReadReference<engine::Text>(reader, "barrierTxt");
    star1 = engine::ReadReference<engine::Image>(reader, "star1");
    star2 = engine::ReadReference<engine::Image>(reader, "star2");
    star3 = engine::ReadReference<engine::Image>(reader, "star3");
    startContent = engine::ReadReference<engine::GameObject>(reader, "startContent");
    if (reader.Has("boxImg")) boxImg = engine::ReadReference<engine::GameObject>(reader, "boxImg");
    if (reader.Has("bestTimeTxt")) bestTimeTxt = engine::ReadReference<engine::Text>(reader, "bestTimeTxt");
    if (reader.Has("newTxt")) newTxt = engine::ReadReference<engine::Text>(reader, "newTxt");
}

void BarrierOptionItemView::SetData(int levelId) {
    LocalDataMgr& records = LocalDataMgr::Ins();
    const std::optional<RecordItem> record = records.GetCurRecordItem(levelId);
    m_levelId = levelId;
    m_state = LocalDataMgr::GetItemState(record);
    const bool unlocked = m_state == LocalDataMgr::STATE_PASSED || m_state == LocalDataMgr::STATE_PASSING;

    const bool passed = m_state == LocalDataMgr::STATE_PASSED;
    // Without the badge in the template, the level to play next shows its empty stars instead.
    const bool badge = newTxt && m_state == LocalDataMgr::STATE_PASSING;

    // A shake of the level this item showed before it was recycled ends here, upright.
    if (lockImg) engine::Tweens::KillTweensOf(lockImg->transform(), true);
    Show(lockImg, !unlocked);
    Show(eventImg, unlocked);
    if (barrierTxt) {
        barrierTxt->SetText(std::to_string(levelId));
        barrierTxt->gameObject()->SetActive(unlocked);
    }
    Show(startContent, unlocked && !badge);
    // Hidden stars are set too, so a recycled item never keeps another level's stars.
    if (unlocked) {
        const int stars = record ? record->iStarNum : 0;
        Star(star1, stars >= 1);
        Star(star2, stars >= 2);
        Star(star3, stars >= 3);
    }
    if (newTxt) {
        newTxt->SetText(engine::Tr("New"));
        newTxt->gameObject()->SetActive(badge);
    }
    if (bestTimeTxt) {
        // Wins from before best times were kept have none to show.
        const std::optional<int> best = passed ? LevelBestTimeRecord::GetBestMilliseconds(levelId) : std::nullopt;
        bestTimeTxt->SetText(best ? ScreenTexts::PlayTime(*best) : std::string());
        bestTimeTxt->gameObject()->SetActive(best.has_value());
    }
    if (boxImg) {
        const bool boxLevel = levelId % 3 == 0;
        boxImg->SetActive(boxLevel);
        if (auto* picture = boxImg->GetComponent<engine::Image>()) {
            const bool open = record && record->IsBoxOpen;
            picture->SetColor(open ? glm::vec4(1.0f) : glm::vec4(0.55f, 0.55f, 0.55f, 0.8f));
        }
    }

    Bind(eventImg, [this] { Press(); });
    Bind(lockImg, [this] { PressLocked(); });
}

void BarrierOptionItemView::Press() {
    if (m_onPress)
        m_onPress(m_levelId, m_state);
    else
        HallLevelStarter::StartLevel(m_levelId, m_state);
}

void BarrierOptionItemView::PressLocked() {
    if (m_state != LocalDataMgr::STATE_NOT_PASSED || !lockImg) return;
    Vudura::MusicMgr::Ins().PlayVoice(AduioPathConstant::ADUIO_BUTTON_PATH);
    engine::Transform* lock = lockImg->transform();
    // A second press starts the shake again from upright rather than on top of the first.
    engine::Tweens::KillTweensOf(lock, true);
    engine::Tweens::ShakeRotation(lock, LOCK_SHAKE_SECONDS, glm::vec3(0.0f, 0.0f, LOCK_SHAKE_DEGREES), LOCK_SHAKE_VIBRATO);
    Vudura::TipsMediator::Show(ScreenTexts::LockedLevelHint(m_levelId));
}

}  // namespace game
