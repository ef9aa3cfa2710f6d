/*
 * Carries messages from the local queue over to the facade's notifications. Both queue keys share
 * one handler, OnLocalMsg, which turns the key into the matching show or hide notification, so
 * queued and direct requests reach the view by the same route. Registration and removal each do
 * nothing when there is no queue.
 */
#include "framework/ui/overlays/MsgMediator.h"

#include "framework/messaging/LocalMsgIdConstants.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"

namespace Vudura {

MsgMediator::MsgMediator(std::shared_ptr<UIView> view, UIMgr* uIMgr)
    : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UIViewDisplayNotificationConstants::SHOW_MSG_VIEW,
                           UIViewDisplayNotificationConstants::HIDE_MSG_VIEW) {}

void MsgMediator::OnLocalRegister() {
    LocalMsgMgrBehaviour* queue = LocalMsgMgrBehaviour::Ins();
    if (!queue) return;
    queue->RegLocalMsgHandler(LocalMsgIdConstants::SHOW_MSG_VIEW, LocalMsgHandler(this, &MsgMediator::OnLocalMsg));
    queue->RegLocalMsgHandler(LocalMsgIdConstants::HIDE_MSG_VIEW, LocalMsgHandler(this, &MsgMediator::OnLocalMsg));
}

// Must undo each key registered in OnLocalRegister, since the handlers hold a pointer to this
// mediator.
void MsgMediator::OnRemove0() {
    LocalMsgMgrBehaviour* queue = LocalMsgMgrBehaviour::Ins();
    if (!queue) return;
    queue->UnregLocalMsgHandler(LocalMsgIdConstants::SHOW_MSG_VIEW);
    queue->UnregLocalMsgHandler(LocalMsgIdConstants::HIDE_MSG_VIEW);
}

// The body is passed on as the value for a show and ignored for a hide; other keys fall through.
void MsgMediator::OnLocalMsg(int key, const Object& body) {
    if (key == LocalMsgIdConstants::SHOW_MSG_VIEW)
        VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::SHOW_MSG_VIEW, Body::ValueFactory(body));
    else if (key == LocalMsgIdConstants::HIDE_MSG_VIEW)
        VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::HIDE_MSG_VIEW);
}

}  // namespace Vudura
