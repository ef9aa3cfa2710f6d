#pragma once

#include <string>

namespace Vudura {

// The account the messaging app's sign-in hands back.
struct ThirlPartWeiXinDate {
    static constexpr const char* PREFS_KEY = "ThirlPartWeiXinDate";

    std::string Openid;
    std::string Unionid;
    int Sex = 2;  // 1 or 2
    std::string Nickname;
    std::string HeadUrl;

    // Compact JSON of the fields in this order, as the preferences keep records.
    std::string ToJson() const;
};

}  // namespace Vudura
