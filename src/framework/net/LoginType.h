/*
 * Lists the login kinds, each with its value written out.
 */
#pragma once

namespace Vudura {

enum class LoginType { None = 0, PhoneVerification = 1, PhonePassword = 2, WeiXin = 3, YouKe = 4, Phone = 5 };

}  // namespace Vudura
