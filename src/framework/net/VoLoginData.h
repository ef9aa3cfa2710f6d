#pragma once

#include <string>

namespace Vudura {

// The server-side game configuration: which login buttons show (1 = shown), the stop notice,
// the full-package and account-service addresses. Nothing in this game fills it.
struct VoLoginData {
    int nIsOpenYouKe = 0;
    int nIsOpenWeiXin = 0;
    int nIsOpenShouJi = 0;
    int nStopservice = 0;
    std::string szStopmsg;
    std::string SzAndroidDownUrl;
    std::string SzIosDownUrl;
    std::string SzSAssetLoadPath;
    std::string SzInterfaceUrl;
    std::string szOfficialUrl;
};

}  // namespace Vudura
