#pragma once

namespace Vudura {

// Where the application is: start-up, login, hall or one of the game rooms.
enum class EnvContext {
    none = 0,
    SPLASH = 1,
    LOADING = 2,
    LOGIN = 3,
    HALL = 4,
    QiangZhuangNiuNiu = 5,
    DeZhou = 6,
    ZhaJinHua = 7,
    ErBaGang = 8,
    BaiRenNiuNiu = 9,
    BaiJiaLe = 10,
    LongHuDou = 11,
    DouDiZhu = 12,
    QuanMinDuoBao = 13,
    BATTLE = 14,
};

}  // namespace Vudura
