#include "game/screens/BarrierOptionItemView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiReference.h"
#include "game/progress/LocalDataMgr.h"
#include "game/screens/HallLevelStarter.h"

namespace game {
namespace {

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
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
}

void BarrierOptionItemView::SetData(int levelId) {
    LocalDataMgr& records = LocalDataMgr::Ins();
    const std::optional<RecordItem> record = records.GetCurRecordItem(levelId);
    m_levelId = levelId;
    m_state = LocalDataMgr::GetItemState(record);
    const bool unlocked = m_state == LocalDataMgr::STATE_PASSED || m_state == LocalDataMgr::STATE_PASSING;

    Show(lockImg, !unlocked);
    Show(eventImg, unlocked);
    if (barrierTxt) {
        barrierTxt->SetText(std::to_string(levelId));
        barrierTxt->gameObject()->SetActive(unlocked);
    }
    Show(startContent, unlocked);
    if (unlocked) {
        const int stars = record ? record->iStarNum : 0;
        Star(star1, stars >= 1);
        Star(star2, stars >= 2);
        Star(star3, stars >= 3);
    }
    if (boxImg) {
        const bool boxLevel = levelId % 3 == 0;
        boxImg->SetActive(boxLevel);
        if (auto* picture = boxImg->GetComponent<engine::Image>()) {
            const bool open = record && record->IsBoxOpen;
            picture->SetColor(open ? glm::vec4(1.0f) : glm::vec4(0.55f, 0.55f, 0.55f, 0.8f));
        }
    }

    if (eventImg) {
        auto* button = eventImg->GetComponent<engine::Button>();
        if (!button) button = eventImg->AddComponent<engine::Button>();
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener([this] { Press(); });
    }
}

void BarrierOptionItemView::Press() {
    if (m_onPress)
        m_onPress(m_levelId, m_state);
    else
        HallLevelStarter::StartLevel(m_levelId, m_state);
}

}  // namespace game
