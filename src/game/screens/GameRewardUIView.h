#pragma once

#include "engine/core/Object.h"
#include "framework/messaging/Object.h"
#include "framework/ui/PopUIView.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// A popup that lists a reward of props, with an optional guide line; kept for content that
// announces rewards, nothing in the level flow opens it.
class GameRewardUIView final : public Vudura::PopUIView {
public:
    static constexpr int VIEW_ID = 1064;
    static constexpr const char* TEMPLATE = "Prefabs/GameRewardView";

    using PopUIView::PopUIView;

    void OnControlInit() override;
    void OnRegControlEvent() override;
    void OnRemove() override;

private:
    // [int rearranges, int gold fingers]
    void OnChangeRewardViewText(const Vudura::ObjectArray& args);
    // [bool exit button shown, string guide text]
    void OnRefreshGuiderContent(const Vudura::ObjectArray& args);

    engine::Ref<engine::Button> m_ExitBtn;
    engine::Ref<engine::Text> m_RearrangeText;
    engine::Ref<engine::Text> m_GoldFingerText;
    engine::Ref<engine::GameObject> m_GoldfingerRewardObject;
    engine::Ref<engine::GameObject> m_RearrangeRewardObject;
    engine::Ref<engine::Text> m_GuideText;
};

}  // namespace game
