/*
 * Turns the login server's replies into local state and notifications. The constructor registers
 * one handler per reply kind; each gets its typed record through Record. The three success replies
 * are reduced to an Account and meet in SignedIn, which updates the player data, stores the
 * credentials and then announces the sign-in. The error reply leaves the player data alone and
 * just informs the player.
 */
#include "framework/net/login/LoginNetProxy.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/net/AppPlayerDataVO.h"
#include "framework/net/GameNetMgr.h"
#include "framework/net/Packet.h"
#include "framework/net/login/LoginDataStore.h"
#include "framework/net/login/LoginRequests.h"
#include "framework/ui/overlays/ChrysanthemumMediator.h"
#include "framework/ui/overlays/TipsMediator.h"
#include "net/proto/login.pb.h"

namespace Vudura {
namespace {

// The login server's refusals as it words them, so the catalogues carry them.
[[maybe_unused]] constexpr const char* SERVER_TEXTS[] = {engine::TrId("签名错误"), engine::TrId("账号或密码错误"),
                                                         engine::TrId("验证码错误")};

// Gives null when the object holds no NetMessage, when that message is empty, or when it is of
// another protobuf type. The pointer is borrowed from msg, so it must not be kept after the
// handler returns.
template <class T>
const T* Record(const Object& msg) {
    const NetMessage* message = msg.TryAs<NetMessage>();
    return message && *message ? dynamic_cast<const T*>(message->get()) : nullptr;
}

// The common shape of the success replies. It is filled by position in FromReturn and in the
// "back" handler, so a reordered or inserted field has to be matched in both.
struct Account {
    std::int64_t id = 0;
    std::string password;
    std::string nickName;
    std::string headUrl;
    int sex = 0;
    std::int64_t gold = 0;
};

// The notification goes out last because its listeners may read the player data at once; the
// record, id and login type must be in place by then.
void SignedIn(const Account& account, LoginType type) {
    AppPlayerDataVO& player = AppPlayerDataVO::Ins();
    auto info = std::make_unique<PlayerInfoData>();
    info->id = account.id;
    info->sPassWord = account.password;
    info->name = account.nickName;
    info->headUrl = account.headUrl;
    info->sex = account.sex;
    info->goldLong = account.gold;
    player.SelfInfoData = std::move(info);
    player.PlayerId = static_cast<int>(account.id);
    player.PlayerLoginType = type;
    // Joins the two parts in the form LoginRequests::SplitLoginData takes apart: id 42 with
    // password "abc" is stored as "42_abc". A failed save is logged by the store and does not stop
    // the sign-in.
    LoginDataStore::Save(std::to_string(account.id) + "_" + account.password);
    engine::Log::Info("LoginNetProxy: signed in as player " + std::to_string(account.id));
    ChrysanthemumMediator::Hide();
    VelmarFacade::Ins().SendNotification(LoginNetProxy::LOGINGSUCCESS);
}

// Serves the guest and phone replies, whose records share these getter names. The "back" reply
// names its id differently, so its handler builds the Account itself.
template <class T>
Account FromReturn(const T& r) {
    return {static_cast<std::int64_t>(r.nplayerid()), r.szpassword(), r.sznickname(), r.szheadurl(), r.nsex(), r.ngold()};
}

}  // namespace

LoginNetProxy::LoginNetProxy() : VelmarNetProxy(NAME, GameNetMgr::Ins()) {
    RegNetMsgHandler<Platform::Login::YoukeReturn2>(
        LoginRequests::MAIN, LoginRequests::YOUKE_LOGIN_RETURN2,
        NetMsgHandler(this, "youke", [](const Object& msg, std::int64_t) {
            if (const auto* r = Record<Platform::Login::YoukeReturn2>(msg)) SignedIn(FromReturn(*r), LoginType::YouKe);
        }));
    RegNetMsgHandler<Platform::Login::MobileReturn2>(
        LoginRequests::MAIN, LoginRequests::MOBILE_LOGIN_RETURN2,
        NetMsgHandler(this, "mobile", [](const Object& msg, std::int64_t) {
            if (const auto* r = Record<Platform::Login::MobileReturn2>(msg))
                SignedIn(FromReturn(*r), LoginType::PhoneVerification);
        }));
    RegNetMsgHandler<Platform::Login::BackToGameReturn>(
        LoginRequests::MAIN, LoginRequests::BACK_TO_GAME_SVR,
        NetMsgHandler(this, "back", [](const Object& msg, std::int64_t) {
            const auto* r = Record<Platform::Login::BackToGameReturn>(msg);
            if (!r) return;
            // This reply carries its own login type, where the guest and phone handlers each pass
            // a fixed one.
            SignedIn({r->nuserid(), r->szpassword(), r->sznickname(), r->szheadurl(), r->nsex(), r->ngold()},
                     static_cast<LoginType>(r->nlogintype()));
        }));
    RegNetMsgHandler<Platform::Login::CreateOrLoginErrorReturn>(
        LoginRequests::MAIN, LoginRequests::LOGIN_ERROR_RETURN2,
        NetMsgHandler(this, "error", [](const Object& msg, std::int64_t) {
            const auto* r = Record<Platform::Login::CreateOrLoginErrorReturn>(msg);
            // Comes before any use of r, so the busy indicator goes away even when the record is
            // not of the expected type; the text is then empty and the logged login type 0.
            ChrysanthemumMediator::Hide();
            const std::string text = r ? r->smsg() : std::string();
            engine::Log::Warning("LoginNetProxy: the login was refused (login type " +
                                 std::to_string(r ? r->nlogintype() : 0) + "): " + text);
            TipsMediator::Show(engine::Tr(text));
        }));
}

}  // namespace Vudura
