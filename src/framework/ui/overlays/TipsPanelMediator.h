#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/overlays/TipsPanelUIView.h"

namespace Vudura {

class TipsPanelMediator : public VelmarUiViewMediator<TipsPanelUIView> {
public:
    static inline const std::string NAME = "TipsPanelMediator";

    TipsPanelMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr);

    // "SHOW_TIPSPANEL_VIEW" with [msg, configListener, cancelListener] (empty callbacks as null)
    // and the popup's usual 0.35 s opening.
    static void Show(const std::string& msg, std::function<void()> configListener = {},
                     std::function<void()> cancelListener = {});
};

}  // namespace Vudura
