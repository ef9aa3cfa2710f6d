/*
 * Builds the guest, phone and stored-credential logins and sends them, or holds one back until the
 * link is up. Each public request wraps its work in a function and hands it to SendOrWait, which
 * runs it at once or parks it in the shared s_pending. SendPending later runs the parked one, so
 * the record is built and signed at the moment of sending. Both routes end in Send, which passes
 * the record to the network manager.
 */
#include "framework/net/login/LoginRequests.h"

#include <charconv>
#include <memory>

#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/platform/DeviceName.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/GameNetMgr.h"
#include "framework/net/Packet.h"
#include "framework/net/SvrType.h"
#include "framework/net/TcpConnection.h"
#include "framework/sdk/SdkMgr.h"
#include "framework/ui/overlays/ChrysanthemumMediator.h"
#include "framework/util/ToolMgrBehaviour.h"
#include "net/proto/login.pb.h"

namespace Vudura {
namespace {

// A desktop build reports itself as device type 1, as the phone login does.
constexpr int DEVICE_TYPE = 1;

// The guest and the phone login describe a player the server may not know yet the same way:
// a picked head, this device, the referrer from the clipboard, a fresh signature.
template <typename Record>
void FillNewPlayer(Record& req) {
    // The head picker also writes sex, so it has to run before set_nsex reads the value.
    int sex = 0;
    req.set_szheadurl(AppBaseDataVO::RandomYouKeHeadUrl(sex));
    req.set_nsex(sex);
    req.set_ndevicetype(DEVICE_TYPE);
    req.set_szdevicename(engine::DeviceName::Get());
    int fatherId = 0, channelCode = 0;
    ToolMgrBehaviour::GetFatherId(fatherId, channelCode);
    req.set_ndelicateid(fatherId);
    req.set_nchannelcode(channelCode);
    // GetLoginMD5 fills stamp while it makes the signature. The two belong together, so the
    // timestamp is set after the call and from the same variable.
    std::string stamp;
    req.set_szsign(ToolMgrBehaviour::GetLoginMD5(stamp));
    req.set_sztimestamp(stamp);
    req.set_suuid(SdkMgr::Ins().GetUUID());
    req.set_sip(AppBaseDataVO::Ins().RealIp);
}

// Takes over the record. A std::logic_error from SendMsg becomes a logged false, so callers need
// one check; other exceptions pass through.
bool Send(int sub, std::shared_ptr<google::protobuf::Message> record) {
    GameNetMgr* net = GameNetMgr::Ins();
    if (!net) {
        engine::Log::Error("LoginRequests: no network manager to send the login with");
        return false;
    }
    try {
        net->SendMsg(0, static_cast<int>(SvrType::Login), LoginRequests::MAIN, sub, Object(NetMessage(std::move(record))));
    } catch (const std::logic_error& e) {
        engine::Log::Error(std::string("LoginRequests: cannot send: ") + e.what());
        return false;
    }
    return true;
}

bool Connected() {
    GameNetMgr* net = GameNetMgr::Ins();
    return net && net->IsConnected();
}

}  // namespace

// True means sent or waiting for the link, not that the server has answered. False means there is
// no network manager or the send itself failed.
bool LoginRequests::SendOrWait(std::function<bool()> send) {
    GameNetMgr* net = GameNetMgr::Ins();
    if (!net) {
        engine::Log::Error("LoginRequests: no network manager to send the login with");
        return false;
    }
    if (Connected()) {
        // Forgets an older waiting request, which would otherwise go out as a second login at the
        // next connect.
        s_pending = nullptr;
        return send();
    }
    // Replaces whatever waited before: a guest login followed by a phone login while the link is
    // down sends the phone login alone.
    s_pending = std::move(send);
    engine::Log::Info("LoginRequests: the link is not up yet; the login goes out once it is");
    // An attempt already under way is left to finish rather than started over.
    if (TcpConnection::GetNetState() != NetState::Connecting) net->Reconnect();
    return true;
}

bool LoginRequests::SendPending() {
    if (!s_pending || !Connected()) return false;
    std::function<bool()> send = std::move(s_pending);
    // A moved-from std::function has no specified content, so it is emptied explicitly; HasPending
    // then answers false and the request cannot run twice.
    s_pending = nullptr;
    return send();
}

bool LoginRequests::SendUserLogin(std::int64_t playerId, const std::string& password) {
    // Captures copies, since the function may run long after the caller's password string is gone.
    return SendOrWait([playerId, password] {
        auto req = std::make_shared<Platform::Login::UserLoginReq2>();
        std::string stamp;
        req->set_szsign(ToolMgrBehaviour::GetLoginMD5(stamp));
        req->set_sztimestamp(stamp);
        req->set_nplayerid(playerId);
        req->set_szpassword(password);
        req->set_sip(AppBaseDataVO::Ins().RealIp);
        engine::Log::Info("LoginRequests: signing in player " + std::to_string(playerId));
        return Send(USER_LOGIN_REQ2, std::move(req));
    });
}

bool LoginRequests::SendYouKeLogin() {
    return SendOrWait([] {
        auto req = std::make_shared<Platform::Login::YouKeLoginReq2>();
        FillNewPlayer(*req);
        engine::Log::Info("LoginRequests: signing in as a guest");
        return Send(YOUKE_LOGIN_REQ2, std::move(req));
    });
}

bool LoginRequests::SendMobileLogin(const std::string& mobile, int checkCode) {
    return SendOrWait([mobile, checkCode] {
        auto req = std::make_shared<Platform::Login::MobileLoginReq2>();
        req->set_szmobile(mobile);
        req->set_ncheckcode(checkCode);
        FillNewPlayer(*req);
        engine::Log::Info("LoginRequests: signing in by phone");
        return Send(MOBILE_LOGIN_REQ2, std::move(req));
    });
}

// For "42_abc" the cut is at 2, the digits before it give 42 and the rest gives "abc". An empty
// id, an id too large for 64 bits, or one with other characters, as in "42x_abc", fails. In that
// last case playerId has already been written, so callers must not use it after false; password is
// set on success alone.
bool LoginRequests::SplitLoginData(const std::string& loginData, std::int64_t& playerId, std::string& password) {
    const std::size_t cut = loginData.find('_');
    if (cut == std::string::npos) return false;
    const char* begin = loginData.data();
    const auto [end, error] = std::from_chars(begin, begin + cut, playerId);
    if (error != std::errc() || end != begin + cut) return false;
    // Further "_" parts are ignored, as the stored text has only two.
    const std::size_t next = loginData.find('_', cut + 1);
    password = loginData.substr(cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1);
    return true;
}

// The handlers in LoginNetProxy take the indicator down when an answer comes first.
void LoginRequests::ShowBusy() {
    ChrysanthemumMediator::Show(engine::Tr(TIMEOUT_TEXT), engine::Tr(BUSY_TEXT), 0.0f, BUSY_TIMEOUT);
}

}  // namespace Vudura
