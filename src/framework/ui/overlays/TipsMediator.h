#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/overlays/TipsUIView.h"

namespace Vudura {

// Toasts. "NoticeMsgHandle" toasts the text of a server notice; until the notice record exists
// its body value is taken as the text itself.
class TipsMediator : public VelmarUiViewMediator<TipsUIView> {
public:
    static inline const std::string NAME = "TipsMediator";
    static inline const std::string NOTICE_MSG_HANDLE = "NoticeMsgHandle";

    TipsMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr);

    // "SHOW_TIPS_VIEW" with the text as the body value.
    static void Show(const std::string& msg);

protected:
    void OnLocalRegister() override;

private:
    void OnNotice(const Body* body);
};

}  // namespace Vudura
