/*
 * Receives the platform's answers and passes them on to the game. An SdkAnswer from the local
 * message queue reaches the handler registered in Listen, then Receive, which picks a method by
 * the message name. Most of these methods log or tidy the text and call the matching method of
 * SdkMgr, which holds the requester's handler. The sign-in answer is instead parsed here, stored
 * and announced as an event.
 */
#include "framework/sdk/SdkCallbackMgrBehaviour.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/messaging/Body.h"
#include "framework/messaging/EventSystemMgr.h"
#include "framework/messaging/LocalMsgIdConstants.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/messaging/MessageDef.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/sdk/SdkAnswer.h"
#include "framework/sdk/SdkMgr.h"
#include "framework/sdk/ThirlPartWeiXinDate.h"
#include "framework/ui/overlays/TipsMediator.h"
#include "framework/util/ToolMgrBehaviour.h"

namespace Vudura {
namespace {

// Empty parts are kept, so the result has one part more than there are bars: "a||b" gives "a", ""
// and "b", and an empty text gives one empty part.
std::vector<std::string> SplitAtBars(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return parts;
        start = bar + 1;
    }
}

void RemoveAll(std::string& text, const std::string& what) {
    // The search resumes where the text was cut, so what moved up into the gap is looked at too.
    // The removed text must not be empty, or the loop would not end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

SdkCallbackMgrBehaviour::~SdkCallbackMgrBehaviour() {
    // Only the current instance clears the pointer; if a newer one has taken over, it stays
    // registered.
    if (s_ins == this) s_ins = nullptr;
}

void SdkCallbackMgrBehaviour::Awake() {
    s_ins = this;
    SdkMgr::Ins();
    Listen();
}

// The queue may have been added after this component.
void SdkCallbackMgrBehaviour::Start() { Listen(); }

void SdkCallbackMgrBehaviour::Listen() {
    LocalMsgMgrBehaviour* queue = LocalMsgMgrBehaviour::Ins();
    // Without a queue this returns before setting m_listening, so that the call from Start can try
    // again after Awake. Once registered, further calls do nothing and no answer is delivered
    // twice.
    if (m_listening || !queue) return;
    m_listening = true;
    queue->RegLocalMsgHandler(LocalMsgIdConstants::SDK_ANSWER,
                              LocalMsgHandler(this, "SdkAnswer", [this](int, const Vudura::Object& body) {
                                  if (const SdkAnswer* answer = body.TryAs<SdkAnswer>())
                                      Receive(answer->name, &answer->text);
                              }));
}

void SdkCallbackMgrBehaviour::OnDestroy() {
    // The owner and the name "SdkAnswer" repeat those used in Listen and have to change together
    // with them; the empty lambda only fills the handler's last argument.
    if (LocalMsgMgrBehaviour* queue = LocalMsgMgrBehaviour::Ins(); queue && m_listening)
        queue->UnregLocalMsgHandler(LocalMsgIdConstants::SDK_ANSWER,
                                    LocalMsgHandler(this, "SdkAnswer", [](int, const Vudura::Object&) {}));
    m_listening = false;
    if (s_ins == this) s_ins = nullptr;
}

void SdkCallbackMgrBehaviour::Receive(const std::string& name, const std::string* text) {
    // A null text becomes an empty one for all the messages but GetTakeImagePath, which is given
    // the pointer itself and tells the two apart.
    static const std::string empty;
    const std::string& value = text ? *text : empty;
    if (name == WX_LOGIN) WxLogin(value);
    else if (name == APPLE_BUY_SUCCED) AppleBuySucced(value);
    else if (name == SHOW_TIP) ShowTip(value);
    else if (name == GET_TAKE_IMAGE_PATH) GetTakeImagePath(text);
    else if (name == ON_GET_AMAP_POSITION) OnGetAMapPosition(value);
    else if (name == ON_SAVE_PHOTO_TO_LOCAL_ALPUM) OnSavePhotoToLocalAlpum(value);
    else if (name == ON_WRITE_EXTERNAL_STORAGE) OnWriteExternalStorage(value);
    else if (name == ON_GET_UUID) OnGetUUID(value);
    else if (name == ANDROID_DEBUG) AndroidDebug(value);
    else engine::Log::Warning("SdkCallbackMgrBehaviour: no message " + name);
}

void SdkCallbackMgrBehaviour::WxLogin(const std::string& content) {
    engine::Log::Info("回调回来的数据：" + content);
    const std::vector<std::string> parts = SplitAtBars(content);
    // The answer must have exactly five parts, as in "o1|u1|1|Nick|pic", each at most 1024 bytes
    // long. A bar inside the nickname makes six parts, and the whole answer is turned down with a
    // tip.
    bool sound = parts.size() == WX_LOGIN_PARTS;
    for (const std::string& part : parts) sound = sound && part.size() <= WX_LOGIN_MAX_PART;
    if (!sound) {
        TipsMediator::Show(engine::Tr(WX_LOGIN_TIP));
    } else {
        ThirlPartWeiXinDate record;
        record.Openid = parts[0];
        record.Unionid = parts[1];
        // Whatever is not exactly "1", an empty part included, is stored as 2.
        record.Sex = parts[2] == "1" ? 1 : 2;
        record.Nickname = ToolMgrBehaviour::RejectStr(parts[3]);
        record.HeadUrl = parts[4];
        AppBaseDataVO& data = AppBaseDataVO::Ins();
        data.OpenId = record.Openid;
        data.Unionid = record.Unionid;
        data.sex = record.Sex;
        data.Nickname = record.Nickname;
        data.HeadImgUrl = record.HeadUrl;
        engine::PlayerPrefs::SetString(ThirlPartWeiXinDate::PREFS_KEY, record.ToJson());
        // Sent last, so that listeners find the shared data and the stored record already up to
        // date.
        EventSystemMgr::Ins().SendEvent(MessageDef::RES_WX_LOGIN, Body::ValueFactory(Vudura::Object(record)));
    }
    engine::Log::Info("微信回调回来的数据：" + content);
}

void SdkCallbackMgrBehaviour::AppleBuySucced(const std::string& receipt) {
    engine::Log::Info("苹果内购成功支付回调:" + receipt);
}

void SdkCallbackMgrBehaviour::ShowTip(const std::string& content) { TipsMediator::Show(content); }

void SdkCallbackMgrBehaviour::GetTakeImagePath(const std::string* imagePath) {
    // Null ends here, while an empty path goes on to SdkMgr and fails there when it is read.
    if (!imagePath) return;
    engine::Log::Info("回调到这里");
    engine::Log::Info(*imagePath);
    SdkMgr::Ins().OnScelectionPhoto(imagePath);
}

void SdkCallbackMgrBehaviour::OnGetAMapPosition(const std::string& position) {
    if (position.empty()) engine::Log::Info("返回的路径为空");
    std::string place = position;
    // "广东省深圳市" becomes "广东深圳". An empty position is passed on as well, so the requester still gets
    // its call.
    RemoveAll(place, "省");
    RemoveAll(place, "市");
    SdkMgr::Ins().OnGetAMapPosition(place);
}

void SdkCallbackMgrBehaviour::OnSavePhotoToLocalAlpum(const std::string& statu) { SdkMgr::Ins().OnSavePhotoToLocal(statu); }

void SdkCallbackMgrBehaviour::OnWriteExternalStorage(const std::string& statu) {
    engine::Log::Info("获取权限结果：" + statu);
    // A granted permission makes SdkMgr save the photo bytes it kept once more.
    SdkMgr::Ins().OnRequestWritePermission(statu);
}

void SdkCallbackMgrBehaviour::OnGetUUID(const std::string& uuid) { SdkMgr::Ins().OnGetUUID(uuid); }

void SdkCallbackMgrBehaviour::AndroidDebug(const std::string& log) { engine::Log::Info(ANDROID_DEBUG_PREFIX + log); }

}  // namespace Vudura
