/*
 * Chooses which login goes out when the link comes up, the waiting one before the recorded
 * player's.
 */
#include "framework/net/login/NetConnectMediator.h"

#include "framework/net/AppPlayerDataVO.h"
#include "framework/net/login/LoginRequests.h"

namespace Vudura {

void NetConnectMediator::OnLocalRegister() {
    RegNotifyHandler(LOGIN_CONNECTED_SUCCESS, NotifyHandler(this, "connected", [](const Body*) {
                         if (LoginRequests::SendPending()) return;
                         // LoginNetProxy fills this record at sign-in; while it is null nothing is
                         // sent.
                         const PlayerInfoData* self = AppPlayerDataVO::Ins().SelfInfoData.get();
                         if (self) LoginRequests::SendUserLogin(self->id, self->sPassWord);
                     }));
}

}  // namespace Vudura
