#pragma once

#include "engine/tween/Tween.h"
#include "framework/messaging/Body.h"
#include "framework/ui/OSUIView.h"
#include "framework/ui/PopUIMgr.h"

namespace Vudura {

// A popup: opens by scaling up from nothing and closes by scaling down, always drawn above its
// siblings, with the dimming mask just below the popup on top of the shared popup stack. Its
// show and hide notifications tell the mask where to go ("SHOW_MASK_VIEW" with the popup root's
// Transform* as the body value, or "HIDE_MASK_VIEW" when the last popup closes).
//
// A null body opens in GlobalConstants::DEFAULT_SHOW_DURATION and closes in
// DEFAULT_HIDE_DURATION; otherwise the body's Delay and Duration apply.
class PopUIView : public OSUIView {
public:
    using OSUIView::OSUIView;

    // Shared by every popup of the process. Popups closed out of order pop whatever is on top,
    // so the mask follows the stack, not the popup being closed.
    static PopUIMgr PopUiMgr;

    // Sets the root's scale to zero, where the show animation starts.
    void OnShowBefore() override;
    void OnShow(const Body* body) override;
    void OnHide(const Body* body) override;
    // The back key closes the popup on top. Base: hides it through its view table; a popup whose
    // closing must do more (resume, leave a finished level) runs its own button instead.
    bool OnBackKey() override;

protected:
    // Overrides animate differently; they return the running animation, because the popup hangs
    // its completion steps on it (so they must not set its OnComplete themselves).
    virtual engine::Tween OnShowAnimation(const Body& body);
    virtual engine::Tween OnHideAnimation(const Body& body);
    // When the show animation has completed.
    virtual void OnShowFinish() {}
};

}  // namespace Vudura
