#pragma once

#include "engine/i18n/Tr.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Vudura {

// The login requests as the screens send them: each one signed with a fresh login signature and
// sent to the login server (svr 0, SvrType::Login, main 100) through the game's network manager.
// False, logged, when there is no network manager to send with. The password and the code go
// nowhere but into the record.
//
// The link drops what was queued before it came up, so a request made while it is still
// connecting waits (the latest one only) and goes out on "LOGIN_CONNECTED_SUCCESS", signed then.
class LoginRequests {
public:
    static constexpr int MAIN = 100;
    static constexpr int YOUKE_LOGIN_REQ2 = 1100;
    static constexpr int MOBILE_LOGIN_REQ2 = 1102;
    static constexpr int USER_LOGIN_REQ2 = 1103;
    static constexpr int YOUKE_LOGIN_RETURN2 = 2100;
    static constexpr int MOBILE_LOGIN_RETURN2 = 2102;
    static constexpr int BACK_TO_GAME_SVR = 2004;
    static constexpr int LOGIN_ERROR_RETURN2 = 2103;

    static constexpr const char* BUSY_TEXT = engine::TrId("请求登录中...");
    static constexpr const char* TIMEOUT_TEXT = engine::TrId("游戏登录超时!");
    static constexpr float BUSY_TIMEOUT = 5.0f;

    static bool SendUserLogin(std::int64_t playerId, const std::string& password);
    static bool SendYouKeLogin();
    static bool SendMobileLogin(const std::string& mobile, int checkCode);

    // "LoginData" text: the player id before the first "_", the password after it. False for a
    // text without "_" or whose id is not a number.
    static bool SplitLoginData(const std::string& loginData, std::int64_t& playerId, std::string& password);

    // Sends the request that waited for the link; false when none waited.
    static bool SendPending();
    static bool HasPending() { return static_cast<bool>(s_pending); }
    static void DropPending() { s_pending = nullptr; }

    // The busy indicator of a login: "请求登录中..." that gives up after 5 s with "游戏登录超时!".
    static void ShowBusy();

private:
    static bool SendOrWait(std::function<bool()> send);

    static inline std::function<bool()> s_pending;
};

}  // namespace Vudura
