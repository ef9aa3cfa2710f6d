#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vudura {

// What the game asks of the platform it runs on. Answers that take time (a picked picture, a
// saved photo, a location) come back as named messages to SdkCallbackMgrBehaviour.
class IBaseSdk {
public:
    virtual ~IBaseSdk() = default;

    virtual void Login() = 0;
    virtual int GetBatteryElectric() = 0;
    virtual int GetWifiStrength() = 0;
    virtual void CopyClipBoard(const std::string& info) = 0;
    virtual std::string GetTextFromClipboard() = 0;
    virtual void OpenPhotoAlbum() = 0;
    virtual void SavePhotoToLocal(const std::vector<std::uint8_t>& imgBytes) = 0;
    virtual void GetAMapPosition() = 0;
    virtual void ToastMsg(const std::string& msg) = 0;
    virtual void InstallApk(const std::string& path) = 0;
    virtual std::string GetUUID() = 0;
    virtual bool CheckLiuHaibing() = 0;
};

}  // namespace Vudura
