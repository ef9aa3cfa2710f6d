#pragma once

#include <cstdint>
#include <string>

namespace Vudura {

// The signed-in player as the server describes them. sPassWord is the account's server-side
// password token: a secret, masked wherever the record is printed.
struct PlayerInfoData {
    std::string name;
    std::int64_t id = 0;
    int sex = 0;
    std::string headUrl;
    std::string sPassWord;
    int head = 0;
    std::int64_t goldLong = 0;
    double scoreLong = 0;
    int singleMaxEarings = 0;
    float winRate = 0;
    int maxMultiple = 0;
    int winNumber = 0;
    int FriendState = 0;
    bool isHaveAward = false;
};

}  // namespace Vudura
