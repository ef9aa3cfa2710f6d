#pragma once

#include <deque>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIView.h"

namespace Vudura {

// A scrolling log of the last 13 messages, oldest first. Every "SHOW_MSG_VIEW" with a value
// adds its text (and writes it to the log); one without a value only shows the view.
class MsgUIView : public UIView {
public:
    static inline const std::string TEMPLATE = "Common/Res/Prefabs/UI/Global/View/MsgView";
    static constexpr std::size_t MAX_LINES = 13;

    using UIView::UIView;

    void OnControlInit() override;
    bool IsRepeat() override { return true; }
    void OnShow(const Body* body) override;

    const std::deque<std::string>& mContentList() const { return m_ContentList; }
    engine::Text* mContent() const { return m_Content.Get(); }

private:
    engine::Ref<engine::Text> m_Content;
    std::deque<std::string> m_ContentList;
};

}  // namespace Vudura
