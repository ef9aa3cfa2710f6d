#include "framework/scene/GlobalUIMgrBehaviour.h"

#include "engine/core/Log.h"
#include "framework/messaging/Body.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/sdk/SocialNetworkMgr.h"
#include "framework/net/NetConnectProxy.h"
#include "framework/net/login/LoginNetProxy.h"
#include "framework/net/login/NetConnectMediator.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/UIViewIDConstants.h"
#include "framework/ui/overlays/MaskMediator.h"
#include "framework/ui/overlays/MaskUIView.h"
#include "framework/ui/overlays/TipsMediator.h"
#include "framework/ui/overlays/TipsPanelMediator.h"
#include "framework/ui/overlays/TipsPanelUIView.h"
#include "framework/ui/overlays/TipsUIView.h"

namespace Vudura {

void GlobalUIMgrBehaviour::OnInit() { AppBaseDataVO::Ins().CurrentEnvContext = EnvContext::SPLASH; }

void GlobalUIMgrBehaviour::OnStart() {
    SocialNetworkMgr& social = SocialNetworkMgr::Ins();
    if (social.IsStarted()) {
        social.ActivateApp();
        return;
    }
    social.Start(
        AppBaseDataVO::Ins().IsOpenSocialNetwork,
        [](bool started) {
            if (started)
                SocialNetworkMgr::Ins().ActivateApp();
            else
                engine::Log::Info("social network: failed to start; the game goes on without it");
        },
        [](bool hidden) { SocialNetworkMgr::Ins().KeepTimeScaleAcross(hidden); });
}

void GlobalUIMgrBehaviour::RegProxys() {
    // Once per process: a second view manager (the login scene's path) finds it registered.
    if (!VelmarFacade::Ins().HasProxy(NetConnectProxy::NAME)) VelmarFacade::Ins().RegisterProxy(std::make_shared<NetConnectProxy>());
    // The login answers and the re-login after a reconnect outlive the login scene: the link
    // may drop in any scene. Without a link (the game as it ships) they never hear anything.
    if (!VelmarFacade::Ins().HasProxy(LoginNetProxy::NAME)) VelmarFacade::Ins().RegisterProxy(std::make_shared<LoginNetProxy>());
}

void GlobalUIMgrBehaviour::InitUIViews() {
    RegUIView<MaskUIView>(UIViewIDConstants::MASK_VIEW, MaskUIView::TEMPLATE, _Canvas3(), false, true);
    // The back key's "press again" toast needs a toast layer: on a desktop there is no platform
    // toast to fall back on.
    RegUIView<TipsUIView>(UIViewIDConstants::TIPS_VIEW, TipsUIView::TEMPLATE, _Canvas4(), false, true);
    // Asks before a step that cannot be undone (quitting in the middle of a level), above every
    // screen of the game.
    RegUIView<TipsPanelUIView>(UIViewIDConstants::TIPSPANEL_VIEW, TipsPanelUIView::TEMPLATE, _Canvas4(), false, true);
}

void GlobalUIMgrBehaviour::RegMediators() {
    RegMediator<MaskMediator>(UIViewIDConstants::MASK_VIEW);
    RegMediator<TipsMediator>(UIViewIDConstants::TIPS_VIEW);
    RegMediator<TipsPanelMediator>(UIViewIDConstants::TIPSPANEL_VIEW);
    if (!VelmarFacade::Ins().HasMediator(NetConnectMediator::NAME)) RegMediator<NetConnectMediator>(-1);
}

void GlobalUIMgrBehaviour::InitFinish() {
    // No background screen is registered in this game, so this shows nothing; a game that
    // registers one gets it up first.
    VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::SHOW_BACKGROUND_VIEW,
                                         Body::ValueFactory(nullptr));
}

}  // namespace Vudura
