/*
 * Resets the player record and renders it for logs; both treat a null SelfInfoData as nobody
 * signed in.
 */
#include "framework/net/AppPlayerDataVO.h"

namespace Vudura {

// PlayerId, the scene pointers and HeadResPaths keep their values. A new per-player flag has to be
// reset here as well.
void AppPlayerDataVO::Clear() {
    Head = 0;
    OwnHeads = {0};
    PlayerLoginType = LoginType::None;
    SelfInfoData.reset();
    AlreadyLookGuide = false;
    AlreadyGuideReward = false;
    IsBindPhone = false;
    IsBindBankCard = false;
    IsBindZFB = false;
    IsShowRegis = false;
    IsTheFirstTimeLogin = true;
}

std::string AppPlayerDataVO::ToString() const {
    std::string text = "AppPlayerDataVO{PlayerId=" + std::to_string(PlayerId) +
                       ", PlayerLoginType=" + std::to_string(static_cast<int>(PlayerLoginType)) +
                       ", Head=" + std::to_string(Head);
    // SelfInfoData is null after Clear, so this part is then left out.
    if (SelfInfoData)
        text += ", SelfInfoData{name=" + SelfInfoData->name + ", id=" + std::to_string(SelfInfoData->id) +
                ", sPassWord=" + (SelfInfoData->sPassWord.empty() ? "" : "***") + "}";
    return text + "}";
}

}  // namespace Vudura
