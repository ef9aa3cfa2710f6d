/*
 * Runs HTTP GETs and encrypted form POSTs as routines and hands the outcome to callbacks.
 * Single-answer requests go through Start, which sends and then lets Await poll until the request
 * is done; progress downloads use Repeat instead. Picture requests pass through Picture, and
 * DownLoadUrl keeps the resulting sprites in a cache shared by address, which DownLoadImgNew
 * consults first. Request options have to be set before the request is sent.
 */
#include "framework/res/WWWLoaderHelper.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "framework/messaging/Singleton.h"
#include "framework/net/AccountReply.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "framework/ui/overlays/TipsMediator.h"
#include "framework/util/ToolMgrBehaviour.h"

namespace Vudura {

namespace {

using RequestPtr = WWWLoaderHelper::RequestPtr;

// The cache is a plain static and not a Singleton, so its clearing is registered here, during
// static initialization, to run with the registry's reset.
const bool kReset = [] {
    SingletonRegistry::RegisterReset([] { WWWLoaderHelper::RemoveUrlDic("All"); });
    return true;
}();

bool Succeeded(const RequestPtr& request) { return request->result() == engine::WebRequest::Result::Success; }

// GCC 12 destroys a braced temporary inside co_await twice when it owns something, so the
// waits are named.
engine::Routine Await(RequestPtr request, std::function<void(RequestPtr)> then) {
    engine::WaitUntil answered{[request] { return request->isDone(); }};
    co_await std::move(answered);
    then(request);
}

// The routine takes the request and the callback by value, so both live in its frame after the
// caller has returned. `then` runs on success and failure alike and has to test the result itself.
void Start(RequestPtr request, std::function<void(RequestPtr)> then) {
    request->Send();
    SimpleRoutineMgr::Ins().StartRoutine(Await(std::move(request), std::move(then)));
}

engine::Routine Repeat(RequestPtr request, float interval, std::function<void(RequestPtr)> callBack) {
    for (;;) {
        if (request->isDone()) {
            if (!Succeeded(request)) engine::Log::Error(request->error());
            if (callBack) callBack(request);
            co_return;
        }
        if (callBack) callBack(request);
        engine::WaitForSeconds pause{interval};
        co_await pause;
    }
}

// A failure found before anything was sent still reaches the caller on a later frame, as every
// other answer does: callers start their countdowns after the call.
engine::Routine FailNextFrame(std::string reason, WWWLoaderHelper::FailReason failCallBack) {
    engine::NextFrame next;
    co_await next;
    if (failCallBack) failCallBack(reason);
}

// Decrypted replies that are not JSON are logged, but only their start: a reply that is not
// what it should be is of no use at length.
std::string LogSample(const std::string& text) {
    constexpr std::size_t LIMIT = 200;
    return text.size() <= LIMIT ? text : text.substr(0, LIMIT) + "...";
}

// The rectangle spans the full width and height of the texture. A null texture passes through as a
// null sprite, so a caller can chain this with Picture and test once.
std::shared_ptr<engine::Sprite> WholeSprite(const std::shared_ptr<engine::Texture>& texture) {
    if (!texture) return nullptr;
    return engine::Sprite::Create(texture, {0.0f, 0.0f, float(texture->width()), float(texture->height())},
                                  glm::vec2(0.0f), glm::vec4(0.0f), texture->GetName());
}

// Null stands for a failed request as well as for a body that does not decode; callers that need
// to tell them apart ask Succeeded again. The address is passed to Decode along with the bytes.
std::shared_ptr<engine::Texture> Picture(const RequestPtr& request) {
    if (!Succeeded(request)) return nullptr;
    const std::vector<std::uint8_t>& bytes = request->data();
    return engine::Texture::Decode(request->url(), bytes.data(), bytes.size());
}

}  // namespace

// Built on first use, so the cache does not depend on the order in which source files are
// initialized.
std::map<std::string, std::shared_ptr<engine::Sprite>>& WWWLoaderHelper::urlDictionary() {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> cache;
    return cache;
}

void WWWLoaderHelper::DownLoad(const std::string& resPath, std::function<void(RequestPtr)> callBack, Fail failCallBack) {
    if (resPath.empty()) return;
    Start(engine::WebRequest::Get(resPath), [callBack, failCallBack](RequestPtr request) {
        if (!Succeeded(request)) {
            engine::Log::Warning(request->error());
            if (failCallBack) failCallBack();
            return;
        }
        if (callBack) callBack(request);
    });
}

void WWWLoaderHelper::DownLoadTexture(const std::string& resPath,
                                      std::function<void(std::shared_ptr<engine::Texture>)> callBack, Fail failCallBack,
                                      int nTimeOut) {
    if (resPath.empty()) return;
    RequestPtr request = engine::WebRequest::Get(resPath);
    // Must come before Start, which sends the request at once.
    if (nTimeOut != -1) request->SetTimeout(nTimeOut);
    Start(request, [callBack, failCallBack](RequestPtr done) {
        std::shared_ptr<engine::Texture> texture = Picture(done);
        if (!texture) {
            // A request that succeeded but held no picture has no transport error to report, so
            // its message is made from the address.
            engine::Log::Warning(Succeeded(done) ? done->url() + ": not a picture" : done->error());
            if (failCallBack) failCallBack();
            return;
        }
        if (callBack) callBack(texture);
    });
}

void WWWLoaderHelper::GetEnumerator(const std::string& url, std::function<void(const std::string&)> successCallBack,
                                    Fail failCallBack) {
    Start(engine::WebRequest::Get(url), [url, successCallBack, failCallBack](RequestPtr request) {
        if (!Succeeded(request)) {
            engine::Log::Warning(url + "   HTTP 服务器连接失败:" + request->error());
            if (failCallBack) failCallBack();
            return;
        }
        if (successCallBack) successCallBack(request->text());
    });
}

engine::RoutineHandle WWWLoaderHelper::RepeateCallBackDownLoad(const std::string& resPath, float fInterval,
                                                               std::function<void(RequestPtr)> callBack, int nTimerOut,
                                                               const std::string& bodyFile, std::int64_t maxBytes) {
    RequestPtr request = engine::WebRequest::Get(resPath);
    if (nTimerOut != -1) request->SetTimeout(nTimerOut);
    // The body file and the size limit belong to the request and have to be in place before Send.
    if (!bodyFile.empty()) request->SetDownloadFile(bodyFile);
    request->SetMaxBytes(maxBytes);
    request->Send();
    // The returned handle is the caller's means of stopping the download; the other operations
    // here return none.
    return SimpleRoutineMgr::Ins().StartRoutine(Repeat(request, fInterval, std::move(callBack)));
}

// Encrypts the form, posts it and sorts the reply into three outcomes: a non-zero ret_code shows a
// tip and calls nothing, a zero one goes to `deliver`, and whatever leaves a reason behind goes to
// failCallBack.
void WWWLoaderHelper::PostAccountForm(const std::string& url, const WWWForm& f,
                                      std::function<std::string(const nlohmann::json&)> deliver,
                                      FailReason failCallBack) {
    const AppBaseDataVO& settings = AppBaseDataVO::Ins();
    std::string body;
    try {
        body = ToolMgrBehaviour::EncryptJava(settings.SPublicKey, f.Encode(), "UTF-8");
    } catch (const std::invalid_argument& e) {
        const std::string reason = std::string("the form cannot be encrypted: ") + e.what();
        engine::Log::Error(reason + " " + url);
        // Goes through a routine so that failCallBack does not run inside this call.
        SimpleRoutineMgr::Ins().StartRoutine(FailNextFrame(reason, std::move(failCallBack)));
        return;
    }
    // Copied when the request is sent, so a change of the setting while the answer is under way
    // does not affect how this reply is read.
    const std::string replyKey = settings.SPassWords;
    Start(engine::WebRequest::Post(url, std::move(body), "application/json;charset=utf-8"),
          [url, replyKey, deliver, failCallBack](RequestPtr request) {
              if (!Succeeded(request)) {
                  engine::Log::Warning(url + "   HTTP 服务器连接失败:" + request->error());
                  if (failCallBack) failCallBack(request->error());
                  return;
              }
              const AccountReply reply = AccountReply::Read(request->text(), replyKey);
              std::string reason = reply.error;
              if (reply.ok && reply.ret_code != 0) {
                  TipsMediator::Show(reply.ret_message);
                  return;
              }
              // PostEnumerator's `deliver` runs the caller's success callback itself, so an empty
              // reason means that the caller has already been served. An unreadable reply
              // therefore needs a non-empty reply.error to reach failCallBack.
              if (reply.ok) reason = deliver(reply.ret_data);
              if (reason.empty()) return;
              if (!reply.plainText.empty()) engine::Log::Error("sJson :" + LogSample(reply.plainText));
              engine::Log::Error(reason + " " + url);
              if (failCallBack) failCallBack(reason);
          });
}

// A cached picture is handed over before this returns, a downloaded one by the request's routine,
// so callers must cope with both.
void WWWLoaderHelper::DownLoadImgNew(const std::string& urlPath, bool isReDownLoad,
                                     std::function<void(std::shared_ptr<engine::Sprite>)> callBack) {
    auto& cache = urlDictionary();
    auto hit = cache.find(urlPath);
    if (hit == cache.end()) {
        DownLoadUrl(urlPath, std::move(callBack));
    } else if (urlPath.empty()) {
        return;
    } else if (isReDownLoad) {
        // Until the new picture arrives the address counts as a miss, and another call for it
        // starts a download of its own.
        cache.erase(hit);
        DownLoadUrl(urlPath, std::move(callBack));
    } else if (callBack) {
        callBack(hit->second);
    }
}

void WWWLoaderHelper::DownLoadUrl(const std::string& urlPath,
                                  std::function<void(std::shared_ptr<engine::Sprite>)> callBack) {
    // There is no failure callback: when no sprite results, callBack is not called and the cache
    // stays as it was. A failed request needs no early return, since Picture answers null for it.
    Start(engine::WebRequest::Get(urlPath), [urlPath, callBack](RequestPtr request) {
        if (!Succeeded(request)) engine::Log::Warning(request->error());
        std::shared_ptr<engine::Sprite> sprite = WholeSprite(Picture(request));
        if (!sprite) return;
        // A later download of the same address replaces the earlier picture: it is the newer one.
        urlDictionary()[urlPath] = sprite;
        if (callBack) callBack(sprite);
    });
}

// Removing an entry drops only the cache's share of the sprite; whoever still holds the pointer
// keeps it alive. An address that is not cached is ignored.
void WWWLoaderHelper::RemoveUrlDic(const std::string& urlPath) {
    if (urlPath == "All")
        urlDictionary().clear();
    else
        urlDictionary().erase(urlPath);
}

}  // namespace Vudura
