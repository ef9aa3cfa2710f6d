#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "framework/messaging/BadCast.h"
#include "framework/mvc/VelmarMediator.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIView.h"

namespace Vudura {

// The mediator of one screen: its show and hide notifications show and hide the view through
// the view table, the notification's body passed along. A screen's mediator passes its NAME,
// the view, the table and its two names:
//   class GameHallMediator : public VelmarUiViewMediator<GameHallUIView> {
//   public:
//       static inline const std::string NAME = "GameHallMediator";
//       GameHallMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
//           : VelmarUiViewMediator(NAME, std::move(view), uIMgr, "SHOW_GAMEHALL_VIEW", "HIDE_GAMEHALL_VIEW") {}
//   };
template <class T>
class VelmarUiViewMediator : public VelmarMediator {
public:
    // A view that is not a T throws BadCast; a null view is kept as null, and the mediator's
    // show and hide then only log a warning.
    VelmarUiViewMediator(std::string name, std::shared_ptr<UIView> view, UIMgr* uIMgr, std::string showValue,
                         std::string hideValue)
        : VelmarMediator(std::move(name)),
          UIMgrObj(uIMgr),
          ShowValue(std::move(showValue)),
          HideValue(std::move(hideValue)) {
        if (view) {
            UIViewObj = std::dynamic_pointer_cast<T>(view);
            if (!UIViewObj) throw BadCast(GetMediatorName() + ": its view is not of the screen's view type");
        }
    }

    void OnRegister() override {
        OnDisplayRegister();
        VelmarMediator::OnRegister();
    }

    std::shared_ptr<T> UIViewObj;
    UIMgr* UIMgrObj;
    std::string ShowValue;
    std::string HideValue;

protected:
    virtual void OnDisplayRegister() {
        RegNotifyHandler(ShowValue, NotifyHandler(this, "show", [this](const Body* body) { Display(true, body); }));
        RegNotifyHandler(HideValue, NotifyHandler(this, "hide", [this](const Body* body) { Display(false, body); }));
    }

private:
    void Display(bool show, const Body* body) {
        if (!UIViewObj || !UIMgrObj) {
            engine::Log::Warning(GetMediatorName() + ": no view to " + (show ? "show" : "hide"));
            return;
        }
        if (show)
            UIMgrObj->ShowUI(UIViewObj->ViewId(), body);
        else
            UIMgrObj->HideUI(UIViewObj->ViewId(), body);
    }
};

}  // namespace Vudura
