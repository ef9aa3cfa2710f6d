/*
 * Maps scene identifiers to the names SceneMgrBehaviour hands to the engine, so each string must
 * match its scene's file name.
 */
#include "framework/scene/ScenesOption.h"

namespace Vudura {

std::string ScenesOptionName(ScenesOption scene) {
    // Without a default label the compiler can warn when a new enumerator has no case here.
    switch (scene) {
        case ScenesOption::Null: return "Null";
        case ScenesOption::Login: return "Login";
        case ScenesOption::Hall: return "Hall";
        case ScenesOption::DouDiZhu: return "DouDiZhu";
        case ScenesOption::BaiRenNiuNiu: return "BaiRenNiuNiu";
        case ScenesOption::QiangZhuangNiuNiu: return "QiangZhuangNiuNiu";
        case ScenesOption::LongHuDou: return "LongHuDou";
        case ScenesOption::ZhaJinHua: return "ZhaJinHua";
        case ScenesOption::ErBaGang: return "ErBaGang";
        case ScenesOption::BaiJiaLe: return "BaiJiaLe";
        case ScenesOption::DeZhouPuKe: return "DeZhouPuKe";
        case ScenesOption::HeiHongMeiFang: return "HeiHongMeiFang";
        case ScenesOption::QuanMinDuoBao: return "QuanMinDuoBao";
        case ScenesOption::Loading: return "Loading";
    }
    // Reached only by a value outside the enumerators, such as a cast 6.
    return "";
}

}  // namespace Vudura
