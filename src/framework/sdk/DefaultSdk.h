#pragma once

#include "framework/sdk/IBaseSdk.h"

namespace Vudura {

// A platform with no services: every query is empty or zero and nothing else happens.
class DefaultSdk : public IBaseSdk {
public:
    static constexpr const char* WX_PAY_ERROR = "编辑状态下 微信无法支付";

    void Login() override {}
    int GetBatteryElectric() override { return 0; }
    int GetWifiStrength() override { return 0; }
    void CopyClipBoard(const std::string&) override {}
    std::string GetTextFromClipboard() override { return ""; }
    void OpenPhotoAlbum() override {}
    void SavePhotoToLocal(const std::vector<std::uint8_t>&) override {}
    void GetAMapPosition() override {}
    void ToastMsg(const std::string&) override {}
    void InstallApk(const std::string&) override {}
    std::string GetUUID() override { return ""; }
    bool CheckLiuHaibing() override { return false; }

    // Sharing to the messaging app and its two payment services: none here.
    void WxShareImage(const std::vector<std::uint8_t>&, int) {}
    void WxShareLink(const std::string&, const std::string&, const std::string&, int) {}
    void WxShareText(const std::string&, int) {}
    void WxPay(const std::string& order);
    void AliPay(const std::string&) {}
};

}  // namespace Vudura
