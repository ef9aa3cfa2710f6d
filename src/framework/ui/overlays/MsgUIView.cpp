/*
 * Keeps a bounded list of message lines and rewrites the whole text from it on each show that
 * carries a value.
 */
#include "framework/ui/overlays/MsgUIView.h"

#include "engine/core/Log.h"
#include "framework/messaging/Body.h"
#include "framework/ui/ReferenceCollector.h"

namespace Vudura {

void MsgUIView::OnControlInit() {
    engine::GameObject* root = ViewRoot();
    auto* refs = root ? root->GetComponent<ReferenceCollector>() : nullptr;
    if (refs) m_Content = refs->Get<engine::Text>("Content");
}

void MsgUIView::OnShow(const Body* body) {
    UIView::OnShow(body);
    if (!body || body->Value.IsNull()) return;
    // Makes room before adding: with 13 lines held, the oldest goes and the count is 13 again
    // after the push.
    if (m_ContentList.size() >= MAX_LINES) m_ContentList.pop_front();
    const std::string line = body->ValueString();
    m_ContentList.push_back(line);
    engine::Log::Info(line);
    std::string joined;
    for (const std::string& entry : m_ContentList) {
        if (!joined.empty()) joined += "\n";
        joined += entry;
    }
    if (engine::Text* content = m_Content.Get()) content->SetText(joined);
}

}  // namespace Vudura
