#pragma once

#include "engine/i18n/Tr.h"

#include <functional>
#include <map>
#include <string>

#include "engine/scene/Component.h"

namespace Vudura {

// Where the platform's answers arrive, by message name with one text each. A phone's native
// side calls the messages directly; the desktop's answers come through the local message queue
// (key SDK_ANSWER) and are delivered here on the next frame. Creating it makes sure SdkMgr
// exists; it also runs SdkMgr's routines.
class SdkCallbackMgrBehaviour : public engine::Component {
public:
    static constexpr const char* WX_LOGIN = "WxLogin";
    static constexpr const char* APPLE_BUY_SUCCED = "AppleBuySucced";
    static constexpr const char* SHOW_TIP = "ShowTip";
    static constexpr const char* GET_TAKE_IMAGE_PATH = "GetTakeImagePath";
    static constexpr const char* ON_GET_AMAP_POSITION = "OnGetAMapPosition";
    static constexpr const char* ON_SAVE_PHOTO_TO_LOCAL_ALPUM = "OnSavePhotoToLocalAlpum";
    static constexpr const char* ON_WRITE_EXTERNAL_STORAGE = "OnWriteExternalStorage";
    static constexpr const char* ON_GET_UUID = "OnGetUUID";
    static constexpr const char* ANDROID_DEBUG = "AndroidDebug";

    static constexpr const char* WX_LOGIN_TIP = engine::TrId("从微信获取的参数有误!");
    static constexpr const char* ANDROID_DEBUG_PREFIX = "AndroidDebug>>> ";
    static constexpr int WX_LOGIN_PARTS = 5;
    // No part of a sign-in answer (ids, a nickname, a picture address) is longer than this.
    static constexpr std::size_t WX_LOGIN_MAX_PART = 1024;

    ~SdkCallbackMgrBehaviour() override;
    static SdkCallbackMgrBehaviour* Ins() { return s_ins; }

    // A message by name; an unknown name logs a warning and does nothing. null stands for the
    // native side's null text.
    void Receive(const std::string& name, const std::string* text);

    void WxLogin(const std::string& content);
    void AppleBuySucced(const std::string& receipt);
    void ShowTip(const std::string& content);
    void GetTakeImagePath(const std::string* imagePath);
    void OnGetAMapPosition(const std::string& position);
    void OnSavePhotoToLocalAlpum(const std::string& statu);
    void OnWriteExternalStorage(const std::string& statu);
    void OnGetUUID(const std::string& uuid);
    void AndroidDebug(const std::string& log);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Listen();

    static inline SdkCallbackMgrBehaviour* s_ins = nullptr;
    bool m_listening = false;
};

}  // namespace Vudura
