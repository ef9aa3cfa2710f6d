/*
 * Fills the level-list popup and wires its controls. OnControlInit looks the controls up,
 * OnRegControlEvent attaches listeners to those it found, and OnShow runs UpdateContent, which
 * recounts stars and levels and scrolls towards the frontier level. Controls are tested for null
 * at use, so a template that lacks one loses that part while the rest still works.
 */
#include "game/screens/ChapterOptionUIView.h"

#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/Text.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/ReferenceCollector.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/core/DynamicData.h"
#include "game/progress/LocalDataMgr.h"
#include "game/screens/BarrierOptionItemView.h"
#include "game/screens/HallLevelStarter.h"

namespace game {
namespace {

// An entry may be the wanted object itself, a GameObject, or another component on the same
// GameObject; they are tried in that order. Asking for a Text under a key that holds a Button
// returns the Text beside that Button, or null if there is none.
template <class T>
T* Referenced(const Vudura::ReferenceCollector* refs, const std::string& key) {
    if (!refs) return nullptr;
    engine::Object* object = refs->GetObject(key);
    if (auto* direct = dynamic_cast<T*>(object)) return direct;
    engine::GameObject* go = dynamic_cast<engine::GameObject*>(object);
    if (!go)
        if (auto* component = dynamic_cast<engine::Component*>(object)) go = component->gameObject();
    if (!go) return nullptr;
    // The branch must be settled at compile time: GetComponent is not to be instantiated for
    // GameObject, which is no component.
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return go;
    else
        return go->GetComponent<T>();
}

}  // namespace

void ChapterOptionUIView::OnControlInit() {
    PopUIView::OnControlInit();
    engine::GameObject* root = ViewRoot();
    if (!root) return;
    if (engine::GameObject* back = FindChild(root, "BackBtn")) m_BackBtn = back->GetComponent<engine::Button>();
    if (engine::GameObject* list = FindChild(root, "BarrierContent"))
        m_BarrierContent = list->GetComponent<engine::LoopScrollList>();
    const auto* refs = root->GetComponent<Vudura::ReferenceCollector>();
    m_Content = Referenced<engine::GameObject>(refs, "Content");
    m_CurLevelText = Referenced<engine::Text>(refs, "CurLevelText");
    m_AllLevelText = Referenced<engine::Text>(refs, "AllLevelText");
    m_TestGuideButton = Referenced<engine::Button>(refs, "TestGuideButton");
    auto caption = [](engine::Button* button, const std::string& text) {
        if (!button) return;
        if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
    };
    caption(m_BackBtn.Get(), engine::Tr("Back"));
    caption(m_TestGuideButton.Get(), engine::Tr("Tutorial"));
    if (!m_BackBtn.Get() || !m_BarrierContent.Get())
        engine::Log::Error("ChapterOptionUIView: the template lacks \"BackBtn\" or \"BarrierContent\"");
}

void ChapterOptionUIView::OnRegControlEvent() {
    PopUIView::OnRegControlEvent();
    if (engine::Button* back = m_BackBtn.Get())
        back->onClick().AddListener([] {
            Vudura::VelmarFacade::Ins().SendNotification(Vudura::UIViewDisplayNotificationConstants::HIDE_CHAPTEROPTION_VIEW);
        });
    if (engine::Button* guide = m_TestGuideButton.Get())
        guide->onClick().AddListener([] { HallLevelStarter::StartGuidedFromList(); });
    // List indexes start at 0 and level ids at 1, so index 0 fills its item with level 1.
    if (engine::LoopScrollList* list = m_BarrierContent.Get())
        list->SetRenderItem([](int index, engine::GameObject* item) {
            if (auto* view = item ? item->GetComponent<BarrierOptionItemView>() : nullptr) view->SetData(index + 1);
        });
}

void ChapterOptionUIView::OnShow(const Vudura::Body* body) {
    PopUIView::OnShow(body);
    UpdateContent();
}

// Lines hold four levels, counted from 0. Frontier 8 gives 7, below the limit, so the list stays
// put; frontier 9 gives 8 / 4 - 1 = 1, the line of levels 5 to 8, just above its own.
int ChapterOptionUIView::ScrollIndexFor(int frontier) {
    return frontier - 1 >= 8 ? (frontier - 1) / 4 - 1 : -1;
}

void ChapterOptionUIView::UpdateContent() {
    LocalDataMgr& records = LocalDataMgr::Ins();
    // Refresh first: both the star total and the frontier below are read from these records.
    records.RefreshDictRecordItem();
    int stars = 0;
    for (const auto& entry : records.dictRecordItem) stars += entry.second.iStarNum;
    const int levels = DynamicData::Ins().getModelShapeListSize();
    if (engine::Text* text = m_CurLevelText.Get()) text->SetText(std::to_string(stars));
    if (engine::Text* text = m_AllLevelText.Get()) text->SetText(std::to_string(levels * 3));
    engine::LoopScrollList* list = m_BarrierContent.Get();
    if (!list) return;
    // The count has to be set before the scroll, which aims at an item index within it.
    list->SetItemCount(levels);
    // Items already on screen were filled from the records of the last show.
    list->RefreshCells();
    const int index = ScrollIndexFor(records.GetIsPassingID());
    // The index counts lines of the grid (four levels a line): the frontier's line comes second
    // from the top, with the line before it still in view.
    if (index >= 0) list->ScrollToIndex(index * list->cellsPerLine(), SCROLL_SECONDS);
}

}  // namespace game
