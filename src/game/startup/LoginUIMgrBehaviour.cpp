#include "game/startup/LoginUIMgrBehaviour.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/audio/MusicMgr.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/AppPlayerDataVO.h"
#include "framework/net/GameNetMgr.h"
#include "framework/net/login/LoginUIMediator.h"
#include "framework/net/login/LoginUIView.h"
#include "framework/net/login/PhoneLoginUIMediator.h"
#include "framework/net/login/PhoneLoginUIView.h"
#include "framework/net/login/ServerSwitchViews.h"
#include "framework/res/DepthResMgr.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/ui/UIViewIDConstants.h"
#include "framework/ui/overlays/ChrysanthemumMediator.h"
#include "framework/ui/overlays/ChrysanthemumUIView.h"
#include "game/core/AduioPathConstant.h"
#include "game/progress/GameModel.h"
#include "game/startup/LoginModule.h"
#include "game/startup/StartupSettings.h"
#include "game/startup/StartupUpdate.h"

namespace game {

void LoginUIMgrBehaviour::OnInit() {
    m_LoginRoot = CreateLayoutObject(LAYOUT_NAME);
    Vudura::AppBaseDataVO& data = Vudura::AppBaseDataVO::Ins();
    data.CurrentEnvContext = Vudura::EnvContext::LOGIN;
    // The scene's timed sequences (the busy indicator's give-up, the account posts, the content
    // update) run on this host; without one they never start.
    Vudura::SimpleRoutineMgr::Ins().SetBehaviour(this);
    data.CurrentNetType = Vudura::NetType::Login;
    data.NetMsgTypeC2S = Vudura::MsgTypeClient2Server::Ptotobuf;
    Vudura::AppPlayerDataVO& player = Vudura::AppPlayerDataVO::Ins();
    player.PlayerId = 0;
    player.Clear();
    // Until the server sends its game configuration, the settings say which login buttons show
    // and where the account service is.
    Vudura::VoLoginData& config = data.VoGameConfig.gameConfig;
    const StartupSettings settings = StartupSettings::Load();
    if (config.SzInterfaceUrl.empty()) {
        config.nIsOpenWeiXin = settings.login_account ? 1 : 0;
        config.nIsOpenYouKe = settings.login_guest ? 1 : 0;
        config.nIsOpenShouJi = settings.login_phone ? 1 : 0;
        config.SzInterfaceUrl = settings.SzInterfaceUrl;
    }
    GameModel::Ins().Init();
    Vudura::MusicMgr::Ins().PlayBgm(AduioPathConstant::ADUIO_BGM_PATH, 1.0f);
    Vudura::EventMsgMgr::Ins().RegisterEvent(Vudura::MessageDef::UPDATE_GAME_ASSETS,
                                             Vudura::EventFunc(this, &LoginUIMgrBehaviour::OnUpdateGameAssets));
}

void LoginUIMgrBehaviour::OnUpdateGameAssets(const Vudura::ObjectArray& args) {
    const auto* given = args.size() > 1 ? args[1].TryAs<std::function<void()>>() : nullptr;
    if (!given || !*given) {
        engine::Log::Error("login: \"UpdateGameAssets\" came without a callback; nothing to go on to");
        return;
    }
    std::function<void()> done = *given;
    Vudura::AppBaseDataVO& data = Vudura::AppBaseDataVO::Ins();
    // Signed in again after going back to this scene: the content is as new as it gets.
    if (data.AssetsUpdatedThisRun) {
        done();
        return;
    }
    // The update's panel covers the login screens (and their buttons) until it ends; then the
    // hall loads, on the content it had when the update stopped short.
    if (!StartupUpdate::Start(mLoginRoot(), StartupSettings::Load().asset_url, done, nullptr)) {
        done();
        return;
    }
    data.AssetsUpdatedThisRun = true;
}

void LoginUIMgrBehaviour::InitUIViews() {
    using Ids = Vudura::UIViewIDConstants;
    RegUIView<Vudura::LoginUIView>(Ids::LOGIN_VIEW, Vudura::LoginUIView::TEMPLATE, mLoginRoot(), false, true);
    RegUIView<Vudura::PhoneLoginUIView>(Ids::PHONE_LOGIN_VIEW, Vudura::PhoneLoginUIView::TEMPLATE, mLoginRoot(), false,
                                        true);
    RegUIView<Vudura::ChrysanthemumUIView>(Ids::CHRYSANTHEMUM_VIEW, Vudura::ChrysanthemumUIView::TEMPLATE, _Canvas4(),
                                           false, true);
}

void LoginUIMgrBehaviour::RegMediators() {
    using Ids = Vudura::UIViewIDConstants;
    RegMediator<Vudura::LoginUIMediator>(Ids::LOGIN_VIEW);
    RegMediator<Vudura::PhoneLoginUIMediator>(Ids::PHONE_LOGIN_VIEW);
    RegMediator<Vudura::ChrysanthemumMediator>(Ids::CHRYSANTHEMUM_VIEW);
    // The server switch and the picker bring their views and mediators in one go; they open
    // over the login screens, from its two small buttons.
    Vudura::RegisterServerSwitchViews(*this, mLoginRoot());
}

void LoginUIMgrBehaviour::InitFinish() {
    Vudura::AppBaseDataVO& data = Vudura::AppBaseDataVO::Ins();
    if (Vudura::GameNetMgr* net = Vudura::GameNetMgr::Ins()) {
        try {
            net->Connect(data.LoginIp, data.LoginPort);
        } catch (const std::logic_error& e) {
            engine::Log::Error(std::string("login: cannot reach the login server: ") + e.what());
        }
    } else {
        engine::Log::Error("login: no network manager; the login server cannot be reached");
    }
    if (Vudura::UIModuleMgr* modules = UIModuleMgrObj()) modules->PushModule(std::make_unique<LoginModule>());
}

void LoginUIMgrBehaviour::OnCleanup() {
    Vudura::EventMsgMgr::Ins().RemoveEvent(Vudura::MessageDef::UPDATE_GAME_ASSETS,
                                           Vudura::EventFunc(this, &LoginUIMgrBehaviour::OnUpdateGameAssets));
    UIMgrBehaviour::OnCleanup();
    // The next scene's manager may have taken the host already; its routines are not ours.
    if (Vudura::SimpleRoutineMgr::Ins().Behaviour() == this) {
        Vudura::SimpleRoutineMgr::Ins().StopAllRoutines();
        Vudura::SimpleRoutineMgr::Ins().SetBehaviour(nullptr);
    }
    if (engine::GameObject* root = m_LoginRoot.Get()) engine::Destroy(root);
    m_LoginRoot = nullptr;
    Vudura::DepthResMgr::Ins().Release("Login");
}

}  // namespace game
