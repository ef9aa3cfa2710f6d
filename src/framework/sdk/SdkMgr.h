#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/messaging/Singleton.h"
#include "framework/sdk/IBaseSdk.h"

namespace engine {
class RectTransform;
class Texture;
}  // namespace engine

namespace Vudura {

// The game's one way to the platform's services. Services that answer later keep one pending
// callback each; a new request replaces the pending one of its service. Main thread only.
class SdkMgr : public Singleton<SdkMgr> {
public:
    using TextHandler = std::function<void(const std::string&)>;
    using TextureHandler = std::function<void(std::shared_ptr<engine::Texture>)>;
    using StatusHandler = std::function<void(bool ok, const std::string& detail)>;

    struct ScreenRect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    static constexpr const char* LAST_SCREENSHOT = "lastss.png";
    static constexpr const char* LOAD_OK_LOG = "加载图片成功";
    static constexpr const char* LOAD_ERROR_LOG = "LoadImage>>>www.error:";
    static constexpr const char* EMPTY_PICTURE_WARNING = "选择的图片为空";
    static constexpr const char* POSITION_LOG = "高德地图获取位置：";
    // Pictures bigger than this are not loaded: a path from outside must not cost the memory.
    static constexpr std::size_t MAX_PICTURE_BYTES = 64u << 20;

    SdkMgr();

    // The platform used: the desktop's unless set (tests set the default one).
    void SetSdk(std::unique_ptr<IBaseSdk> sdk);
    IBaseSdk& Sdk() { return *mSdk; }

    void Init() {}
    void Login();
    int GetBatteryElectric() { return mSdk->GetBatteryElectric(); }
    int GetWIFIStrength() { return mSdk->GetWifiStrength(); }
    void CopyClipBoard(const std::string& info) { mSdk->CopyClipBoard(info); }
    std::string GetTextFromClipboard() { return mSdk->GetTextFromClipboard(); }
    // No platform of this game installs packages: the request is forwarded (and refused there)
    // and onRefused hears of it.
    void InstallApk(const std::string& path, TextHandler onRefused = {});
    void ToastMsg(const std::string& msg) { mSdk->ToastMsg(msg); }
    std::string GetUUID() { return mSdk->GetUUID(); }
    bool CheckLiuHaibing() { return mSdk->CheckLiuHaibing(); }

    void OpenPhotoAlbum(TextureHandler act);
    void SavePhotoToLocal(std::vector<std::uint8_t> imgBytes, TextHandler act);
    void GetAMapPosition(TextHandler act);
    // Sends a templated verification code to the number through the configured SMS service
    // (AppBaseDataVO's SmsUrl, SmsKey, SmsTemplate). onStatuHandler hears once, on a later frame:
    // true and the service's message when it took the request; false and why otherwise (no
    // service set up, a transport error, an answer that is not the service's JSON, or its
    // refusal). Neither the code nor the key is logged, and the number only by its last digits.
    void SmsVerification(const std::string& phoneNumber, const std::string& verificationCode,
                         StatusHandler onStatuHandler);
    // 2 on a carrier data network, 1 on a local-area network, 0 when unreachable.
    int GetNetworkInfo();

    // Captures the screen's centre (GetScreenshotRect) into <cache folder>/lastss.png over the
    // next frames; callback gets the path, or "" when the capture failed.
    void CaptureScreen(const engine::RectTransform* rectTransform, TextHandler callback);
    ScreenRect GetScreenshotRect(const engine::RectTransform* rectTransform) const;
    static ScreenRect GetScreenshotRect(float sx, float sy, float screenWidth, float screenHeight);

    // <path>/<local time as yyyy-MM-dd HH-mm-ss>.png, made or replaced; "" on any error.
    static std::string ChatPictureSaveLocal(const std::vector<std::uint8_t>& imgBytes, const std::string& path);
    // Loads a picture file on the next frame and hands it over; a path that is not a readable
    // regular file (a folder, a device, a pipe, missing) or not a picture logs and calls nothing.
    void LoadImage(const std::string& imagePath, TextureHandler onHandler);

    // The platform's answers, from SdkCallbackMgrBehaviour.
    void OnScelectionPhoto(const std::string* imagePath);
    void OnGetAMapPosition(const std::string& position);
    void OnSavePhotoToLocal(const std::string& statu);
    void OnRequestWritePermission(const std::string& statu);
    void OnGetUUID(const std::string& uuid);
    void GetUUID(TextHandler act);

    bool HasPictureCallback() const { return static_cast<bool>(mSCelectionHandler); }

private:
    std::unique_ptr<IBaseSdk> mSdk;
    TextureHandler mSCelectionHandler;
    TextHandler mSavePhotoToLocalHandler;
    std::vector<std::uint8_t> mImgBytes;
    TextHandler mGetAMapPosition;
    TextHandler mUuidAction;
};

}  // namespace Vudura
