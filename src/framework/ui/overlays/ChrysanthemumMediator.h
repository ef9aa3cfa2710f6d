#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/overlays/ChrysanthemumUIView.h"

namespace Vudura {

// Shows and hides the busy indicator. "CHRYSANHIDEMSG" (body value: a key) takes it down only
// when the key is that of the current show.
class ChrysanthemumMediator : public VelmarUiViewMediator<ChrysanthemumUIView> {
public:
    static inline const std::string NAME = "ChrysanthemumMediator";
    static inline const std::string CHRYSANHIDEMSG = "CHRYSANHIDEMSG";

    ChrysanthemumMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr);

    // Appears after `delay` seconds with `showMsg` (also its key); after `timeout` more seconds
    // it runs `outAction` when given, hides and toasts `outMsg`.
    static void Show(const std::string& outMsg, const std::string& showMsg, float delay, float timeout,
                     std::function<void()> outAction = {});
    // Without a body; the indicator refuses such a show.
    static void Show();
    static void Hide();

protected:
    void OnLocalRegister() override;

private:
    void OnHideMsg(const Body* body);
};

}  // namespace Vudura
