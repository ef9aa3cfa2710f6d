/*
 * Turns a server kind's number into its display name by indexing a table kept in the order of the
 * SvrType values, with "?" for a number outside 0 to 14.
 */
#include "framework/net/SvrType.h"

namespace Vudura {

const char* SvrTypeName(int type) {
    static constexpr const char* NAMES[] = {"Null",       "Login",    "Hall",         "DouDiZhu",      "BaiRenNiuNiu",
                                            "QiangZhuangNiuNiu", "ShiSanShui", "LongHuDou", "ZhaJinHua",
                                            "ErBaGang",   "BaiJiaLe", "DeZhou",       "HeiHongMeiHang", "QuanMinDuoBao",
                                            "KeFu"};
    if (type < 0 || type >= static_cast<int>(sizeof(NAMES) / sizeof(NAMES[0]))) return "?";
    return NAMES[type];
}

}  // namespace Vudura
