#pragma once

namespace Vudura {

// The kind of a server: the packet header's target, and the content group of the hot update.
enum class SvrType {
    Null = 0,
    Login = 1,
    Hall = 2,
    DouDiZhu = 3,
    BaiRenNiuNiu = 4,
    QiangZhuangNiuNiu = 5,
    ShiSanShui = 6,
    LongHuDou = 7,
    ZhaJinHua = 8,
    ErBaGang = 9,
    BaiJiaLe = 10,
    DeZhou = 11,
    HeiHongMeiHang = 12,
    QuanMinDuoBao = 13,
    KeFu = 14,
};

// The enumerator's name ("Login"), or the number as text for a value outside the list.
const char* SvrTypeName(int type);

}  // namespace Vudura
