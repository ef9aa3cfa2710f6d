#pragma once

#include <string>

namespace Vudura {

// The scenes by identifier; a scene's file is named after its identifier (6 is not used).
enum class ScenesOption {
    Null = 0,
    Login = 1,
    Hall = 2,
    DouDiZhu = 3,
    BaiRenNiuNiu = 4,
    QiangZhuangNiuNiu = 5,
    LongHuDou = 7,
    ZhaJinHua = 8,
    ErBaGang = 9,
    BaiJiaLe = 10,
    DeZhouPuKe = 11,
    HeiHongMeiFang = 12,
    QuanMinDuoBao = 13,
    Loading = 100,
};

// The identifier's name ("Loading"); "" for a value that names no scene.
std::string ScenesOptionName(ScenesOption scene);

}  // namespace Vudura
