#pragma once

#include <string>

#include "engine/core/Object.h"
#include "framework/ui/PopUIView.h"

namespace engine {
class Button;
class GameObject;
class LoopScrollList;
class Text;
}  // namespace engine

namespace game {

// The level list: a popup with one recycled item per level shape, the player's stars out of
// the most there are, a way back and a replay of the guided level. Everything is recomputed
// on each show from the stored records.
class ChapterOptionUIView final : public Vudura::PopUIView {
public:
    static constexpr const char* TEMPLATE = "Prefabs/View/ChapterOptionView";
    static constexpr float SCROLL_SECONDS = 0.1f;

    using PopUIView::PopUIView;

    void OnControlInit() override;
    void OnRegControlEvent() override;
    void OnShow(const Vudura::Body* body) override;

    void UpdateContent();
    // The line of the list the frontier level scrolls to, or -1 to leave the list where it is.
    static int ScrollIndexFor(int frontier);

    engine::LoopScrollList* BarrierContent() const { return m_BarrierContent.Get(); }

private:
    engine::Ref<engine::Button> m_BackBtn;
    engine::Ref<engine::LoopScrollList> m_BarrierContent;
    engine::Ref<engine::GameObject> m_Content;
    engine::Ref<engine::Text> m_CurLevelText;
    engine::Ref<engine::Text> m_AllLevelText;
    engine::Ref<engine::Button> m_TestGuideButton;
};

}  // namespace game
