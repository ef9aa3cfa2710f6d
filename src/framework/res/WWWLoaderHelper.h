#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/net/WebRequest.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"
#include "engine/routine/Routine.h"
#include "framework/net/VoInterfaceData.h"
#include "framework/res/WWWForm.h"

namespace Vudura {

// HTTP operations on the engine's web requests. Every one starts a request and returns; its
// callbacks run later on the main thread, from a routine on SimpleRoutineMgr's host. Nothing
// here retries: a failure goes to the failure callback (or the final call) once.
class WWWLoaderHelper {
public:
    using RequestPtr = std::shared_ptr<engine::WebRequest>;
    using Fail = std::function<void()>;
    using FailReason = std::function<void(const std::string& reason)>;

    // Empty resPath: nothing. file:// addresses (packaged files) work too.
    static void DownLoad(const std::string& resPath, std::function<void(RequestPtr)> callBack, Fail failCallBack);
    // The body decoded as a picture; nTimeOut in seconds, -1 none.
    static void DownLoadTexture(const std::string& resPath, std::function<void(std::shared_ptr<engine::Texture>)> callBack,
                                Fail failCallBack, int nTimeOut = -1);
    // A text GET; failure logs url + "   HTTP 服务器连接失败:" + the error.
    static void GetEnumerator(const std::string& url, std::function<void(const std::string&)> successCallBack,
                              Fail failCallBack);
    // Calls back every fInterval seconds while the GET runs (read its downloadProgress), then
    // once more when it has finished (isDone). With `bodyFile` the body streams there;
    // `maxBytes` >= 0 refuses a larger body. Stopping the routine abandons the request.
    static engine::RoutineHandle RepeateCallBackDownLoad(const std::string& resPath, float fInterval,
                                                         std::function<void(RequestPtr)> callBack, int nTimerOut,
                                                         const std::string& bodyFile = {}, std::int64_t maxBytes = -1);

    // The account service's encrypted POST: the form RSA-encrypted with the SPublicKey setting,
    // the reply DES-decrypted with SPassWords and read as VoInterfaceData<T> (T from ret_data
    // through from_json). ret_code 0: successCallBack(ret_data); any other ret_code: the tip
    // shows ret_message and nothing is called. A transport error, a reply that does not decrypt
    // or is not such JSON, or a form that cannot be encrypted: failCallBack(reason), once, on a
    // later frame, and nothing is thrown. Neither the form nor the reply is logged: they carry
    // signatures and codes.
    template <typename T>
    static void PostEnumerator(const std::string& url, const WWWForm& f, std::function<void(const T&)> successCallBack,
                               FailReason failCallBack) {
        PostAccountForm(
            url, f,
            [successCallBack](const nlohmann::json& retData) -> std::string {
                T value{};
                try {
                    if (!retData.is_null()) value = retData.get<T>();
                } catch (const nlohmann::json::exception& e) {
                    return std::string("ret_data does not read: ") + e.what();
                }
                if (successCallBack) successCallBack(value);
                return {};
            },
            std::move(failCallBack));
    }

    // The cached sprite for the address unless isReDownLoad; otherwise a fresh download.
    static void DownLoadImgNew(const std::string& urlPath, bool isReDownLoad,
                               std::function<void(std::shared_ptr<engine::Sprite>)> callBack);
    // A picture download; the sprite of the whole texture is cached under the address.
    static void DownLoadUrl(const std::string& urlPath, std::function<void(std::shared_ptr<engine::Sprite>)> callBack);
    // "All" empties the picture cache; any other address forgets that one.
    static void RemoveUrlDic(const std::string& urlPath);
    static const std::map<std::string, std::shared_ptr<engine::Sprite>>& urlDownLoadDic() { return urlDictionary(); }

private:
    // The untyped body of PostEnumerator: `deliver` reads ret_data into the caller's type and
    // calls on; it answers why it could not ("" when it could).
    static void PostAccountForm(const std::string& url, const WWWForm& f,
                                std::function<std::string(const nlohmann::json&)> deliver, FailReason failCallBack);
    static std::map<std::string, std::shared_ptr<engine::Sprite>>& urlDictionary();
};

}  // namespace Vudura
