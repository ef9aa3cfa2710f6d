#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/net/WebRequest.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"
#include "engine/routine/Routine.h"

namespace Vudura {

// HTTP operations on the engine's web requests. Every one starts a request and returns; its
// callbacks run later on the main thread, from a routine on SimpleRoutineMgr's host. Nothing
// here retries: a failure goes to the failure callback (or the final call) once.
class WWWLoaderHelper {
public:
    using RequestPtr = std::shared_ptr<engine::WebRequest>;
    using Fail = std::function<void()>;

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

    // The cached sprite for the address unless isReDownLoad; otherwise a fresh download.
    static void DownLoadImgNew(const std::string& urlPath, bool isReDownLoad,
                               std::function<void(std::shared_ptr<engine::Sprite>)> callBack);
    // A picture download; the sprite of the whole texture is cached under the address.
    static void DownLoadUrl(const std::string& urlPath, std::function<void(std::shared_ptr<engine::Sprite>)> callBack);
    // "All" empties the picture cache; any other address forgets that one.
    static void RemoveUrlDic(const std::string& urlPath);
    static const std::map<std::string, std::shared_ptr<engine::Sprite>>& urlDownLoadDic() { return urlDictionary(); }

private:
    static std::map<std::string, std::shared_ptr<engine::Sprite>>& urlDictionary();
};

}  // namespace Vudura
