#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/overlays/MsgUIView.h"

namespace Vudura {

// The message log's mediator. It also listens on the local message queue, so worker threads
// can log through it: key 10001 (body: the text) shows the text, 10002 hides the log. Both keys
// are dropped from the queue when the mediator is removed.
class MsgMediator : public VelmarUiViewMediator<MsgUIView> {
public:
    static inline const std::string NAME = "MsgMediator";

    MsgMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr);

protected:
    void OnLocalRegister() override;
    void OnRemove0() override;

private:
    void OnLocalMsg(int key, const Object& body);
};

}  // namespace Vudura
